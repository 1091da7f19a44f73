// The credential store without a Secret Service: the secret is kept for the
// session, the log says so once and never shows the secret.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

TEST(PlatformCredentials, WithoutASecretServiceTheSessionKeepsTheSecret) {
    // A bus that cannot answer, so that no user keyring is touched.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorveth-test-bus", 1);
    unsetenv("XDG_RUNTIME_DIR");
    credential_set_backend(nullptr);
    clear_debug_overlay();
    char out[24];
    EXPECT_EQ(credential_load("test_key", out, sizeof out), -1);
    const char secret[24] = "s3cr3t-pass";
    EXPECT_EQ(credential_store("test_key", secret, sizeof secret), 1);
    EXPECT_EQ(credential_store("test_key", secret, sizeof secret), 1);
    ASSERT_EQ(debug_overlay_line_count(), 1);   // said once
    EXPECT_EQ(std::string(debug_overlay_line(0)).find("s3cr3t"), std::string::npos);
    std::memset(out, 0x7F, sizeof out);
    ASSERT_EQ(credential_load("test_key", out, sizeof out), 0);
    EXPECT_STREQ(out, "s3cr3t-pass");
    for (size_t i = std::strlen(out); i < sizeof out; ++i) EXPECT_EQ(out[i], 0);
    // An empty secret removes it.
    EXPECT_EQ(credential_store("test_key", "", 24), 1);
    EXPECT_EQ(credential_load("test_key", out, sizeof out), -1);
}

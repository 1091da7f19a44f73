// The per-user credential store. On Linux the Secret Service keeps secrets
// through libsecret. Only a service that already runs is used: none is ever
// started, and a session bus that does not answer within half a second counts
// as none. Without one a secret lives for this session only. Secrets are
// never logged.
#include "platform/platform.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#ifdef QUORVETH_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace {

// Stores and loads short secrets by key, sending each call to one of three places. An installed
// backend takes every call with a non-null key; otherwise a running Secret Service is tried, and a
// map in memory stands in when it is absent, fails or has no such secret. Whether the service
// answers is found out once and remembered for the run. Without a backend, a store returns 0 when
// the service took the secret and 1 when the session map handled it, and a load returns 0 when
// found and -1 when not.
const CredentialBackend* g_backend = nullptr;
std::map<std::string, std::string> g_session;
bool g_session_logged = false;

// `n` is an upper limit and the text ends at the first zero byte, so a fixed-size field can be
// passed whole. A null secret gives an empty text, which the stores treat as a deletion.
std::string secret_text(const char* secret, size_t n) {
    size_t len = 0;
    while (secret != nullptr && len < n && secret[len] != 0) ++len;
    return std::string(secret == nullptr ? "" : secret, len);
}

// Overwrites before clearing, because clear alone leaves the old bytes in the string's buffer.
void wipe(std::string& s) {
    if (!s.empty()) std::memset(s.data(), 0, s.size());
    s.clear();
}

// Fills all `n` bytes, so nothing of an earlier content remains: "abc" into 5 bytes leaves two
// zeros behind it. A text of `n` bytes or more is cut and gets no terminator.
void copy_out(const std::string& text, char* out, size_t n) {
    std::memset(out, 0, n);
    std::memcpy(out, text.data(), text.size() < n ? text.size() : n);
}

// Any old value is wiped before its node is freed, and an empty text stops there, which makes it a
// delete. The notice to the player appears once per run, and only when something is really kept.
int session_store(const char* key, std::string text) {
    auto it = g_session.find(key);
    if (it != g_session.end()) {
        wipe(it->second);
        g_session.erase(it);
    }
    if (text.empty()) return 1;
    if (!g_session_logged) {
        print_debug_overlay("資格情報ストアが応答しないため、パスワードはこのセッションの間だけ保持します\n");
        g_session_logged = true;
    }
    g_session[key] = std::move(text);
    return 1;
}

// When the key is unknown, `out` is left untouched.
int session_load(const char* key, char* out, size_t n) {
    const auto it = g_session.find(key);
    if (it == g_session.end()) return -1;
    copy_out(it->second, out, n);
    return 0;
}

#ifdef QUORVETH_HAVE_LIBSECRET

// Built on the first call. Zeroing it first leaves the attribute after "key" without a name, which
// is how libsecret finds the end of the list.
const SecretSchema* schema() {
    static SecretSchema s;
    static bool made = false;
    if (!made) {
        std::memset(&s, 0, sizeof s);
        s.name = "org.quorveth.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "key";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        made = true;
    }
    return &s;
}

// The session bus as GLib would find it, without its autolaunch fallback.
std::string session_bus_address() {
    // A variable that is set but empty counts as unset. The fallback must be an existing socket,
    // so an address is not made up for a bus that is not there.
    if (const char* a = getenv("DBUS_SESSION_BUS_ADDRESS"); a != nullptr && *a != 0) return a;
    if (const char* dir = getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != 0) {
        const std::string path = std::string(dir) + "/bus";
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + path;
    }
    return "";
}

// Shared by the two callbacks and the loop that waits for either of them; the loop ends at
// whichever flag is set first.
struct PendingConnect {
    GDBusConnection* connection = nullptr;
    bool done = false;
    bool timed_out = false;
};

void on_connected(GObject*, GAsyncResult* result, gpointer data) {
    auto* p = static_cast<PendingConnect*>(data);
    p->connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    p->done = true;
}

gboolean on_timeout(gpointer data) {
    static_cast<PendingConnect*>(data)->timed_out = true;
    return G_SOURCE_REMOVE;
}

// Whether a running Secret Service owns its bus name; asked once per run.
bool secret_service_answers() {
    static int answer = -1;
    if (answer >= 0) return answer == 1;
    // Recorded before any attempt, so each way out that does not reach a positive reply is
    // remembered as no and later calls do not wait again.
    answer = 0;
    const std::string address = session_bus_address();
    if (address.empty()) return false;

    GMainContext* context = g_main_context_new();
    // The connect reports back to the context that is the thread default when it starts, so a
    // private one lets the loop below wait without running the game's other GLib callbacks.
    g_main_context_push_thread_default(context);
    // Left alive on a time-out: the pending connect may still finish into it.
    auto* pending = new PendingConnect;
    GCancellable* cancel = g_cancellable_new();
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancel, on_connected, pending);
    GSource* timer = g_timeout_source_new(500);
    g_source_set_callback(timer, on_timeout, pending, nullptr);
    g_source_attach(timer, context);
    while (!pending->done && !pending->timed_out) g_main_context_iteration(context, TRUE);
    // The timer's callback holds `pending`, so the timer must be gone before that is deleted.
    g_source_destroy(timer);
    g_source_unref(timer);

    if (pending->done && pending->connection != nullptr) {
        // The question goes to the bus itself, which knows the owner of each name, so asking does
        // not start the service. This call has its own limit of 500 ms.
        GVariant* reply = g_dbus_connection_call_sync(
            pending->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, nullptr);
        if (reply != nullptr) {
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            answer = owned ? 1 : 0;
            g_variant_unref(reply);
        }
        g_object_unref(pending->connection);
    }
    g_main_context_pop_thread_default(context);
    // After the callback has run, nothing refers to `pending` any more and it can be freed.
    // Otherwise the connect is only told to stop.
    if (pending->done) {
        delete pending;
        g_object_unref(cancel);
        g_main_context_unref(context);
    } else {
        g_cancellable_cancel(cancel);
    }
    return answer == 1;
}

int system_store(const char* key, const std::string& text) {
    if (!secret_service_answers()) return session_store(key, text);
    GError* error = nullptr;
    bool ok = false;
    if (text.empty()) {
        // The return value is also false when there was nothing to delete, so the error alone
        // decides whether it worked.
        secret_password_clear_sync(schema(), nullptr, &error, "key", key, nullptr);
        ok = error == nullptr;
    } else {
        ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Quorveth", text.c_str(), nullptr,
                                        &error, "key", key, nullptr) != FALSE;
    }
    if (error != nullptr) g_error_free(error);
    if (!ok) return session_store(key, text);
    // Drops a copy kept from an earlier failed store; a later load that finds nothing in the
    // service would otherwise bring the old secret back.
    session_store(key, "");
    return 0;
}

// The session map is asked as well when the service has no such secret, since a store the service
// refused ended up there.
int system_load(const char* key, char* out, size_t n) {
    if (!secret_service_answers()) return session_load(key, out, n);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "key", key, nullptr);
    if (error != nullptr) g_error_free(error);
    if (found == nullptr) return session_load(key, out, n);
    std::string text(found);
    secret_password_free(found);   // wipes it
    copy_out(text, out, n);
    wipe(text);
    return 0;
}

#else

int system_store(const char* key, const std::string& text) { return session_store(key, text); }
int system_load(const char* key, char* out, size_t n) { return session_load(key, out, n); }

#endif

}  // namespace

// With a backend installed, the secret is passed on as given, without the cut at the first zero
// byte.
int credential_store(const char* key, const char* secret, size_t n) {
    if (key == nullptr) return -1;
    if (g_backend != nullptr) return g_backend->store(key, secret, n);
    return system_store(key, secret_text(secret, n));
}

int credential_load(const char* key, char* out, size_t n) {
    if (key == nullptr || out == nullptr) return -1;
    if (g_backend != nullptr) return g_backend->load(key, out, n);
    return system_load(key, out, n);
}

// Only the pointer is kept, so the backend must outlive its use here. Null returns to the system
// store.
void credential_set_backend(const CredentialBackend* backend) { g_backend = backend; }

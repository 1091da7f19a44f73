// The upload client's bytes (form and multipart bodies), its connect rules,
// cookie URL, URL splitting and log lines, and its one exchange with the
// loopback service over the platform's transport.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "online/w3client.h"
#include "platform/platform.h"
#include "tests/support/online_service.h"

namespace {

// Adds a way to put upload files under the temporary root that the client's relative paths resolve
// against.
class UploadClient : public OnlineService {
protected:
    // Writes in binary mode so that line ends and zero bytes arrive unchanged. The folder must
    // exist already, since a stream creates none.
    std::string write_file(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_.file(relative), std::ios::binary) << bytes;
        return relative;
    }
};

// The first two dashes are the multipart prefix, so the boundary named in the Content-Type header
// has only the other two. The string is 34 characters long; with "--" and a line end it makes the
// 38-byte closing line.
const std::string DELIM = "----MULTI-PARTS-FORM-DATA-BOUNDARY";

TEST_F(UploadClient, MultipartBodiesByteForByte) {
    W3Client client;
    std::string body;
    // Nothing but the closing line.
    EXPECT_EQ(client.build_multipart(&body), 38u);
    EXPECT_EQ(body, DELIM + "--\r\n");

    W3Client::HttpArg game{"game", "yes", false, ""};
    std::string part;
    // 34 for the delimiter, 2 for its line end, 43 for the disposition, 4 for the blank line, 3
    // for the value and 2 for the last line end make 88.
    EXPECT_EQ(game.write_part(part), 88u);
    EXPECT_EQ(part, DELIM + "\r\nContent-Disposition: form-data; name=\"game\"\r\n\r\nyes\r\n");

    // The explicit length keeps the leading zero byte. The zero, the line end and the dashes would
    // each expose code that treats the file as text or searches it for a delimiter.
    const std::string bytes = std::string("\0\x1f\x8b\r\n--x", 8) + std::string(3000, '\xAB');
    write_file("dat/rep/replay4.dat", bytes);
    // The second member is the file name shown to the server, and the last is the path that is
    // opened; the two are written differently on purpose.
    W3Client::HttpArg file{"upfile", ".\\dat\\rep\\replay4.dat", true, "dat/rep/replay4.dat"};
    part.clear();
    const std::string head =
        DELIM + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\".\\dat\\rep\\replay4.dat\"\r\n\r\n";
    // 6 is the length of "upfile" and 21 that of the shown file name; the other 92 bytes are the
    // same for any file part, giving 119.
    EXPECT_EQ(head.size(), 32 + 6 + 21 + 60u);
    EXPECT_EQ(file.write_part(part), head.size() + bytes.size() + 2);
    EXPECT_EQ(part, head + bytes + "\r\n");

    // A file that does not open leaves the header alone.
    W3Client::HttpArg missing{"upfile", ".\\dat\\rep\\replay5.dat", true, "dat/rep/replay5.dat"};
    part.clear();
    missing.write_part(part);
    // Neither data nor the closing line end follows the header when the file cannot be opened.
    EXPECT_EQ(part, DELIM + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\".\\dat\\rep\\replay5.dat\"\r\n\r\n");

    // The body: parts in order, then the closing line; the allowances still count.
    client.add_arg("game", "yes", false);
    client.add_arg("upfile", ".\\dat\\rep\\replay4.dat", true, "dat/rep/replay4.dat");
    client.add_arg("long", std::string(20000, 'v').c_str(), false);
    // This is an allowance and not the exact size: it gives 25,536 here, while the body built
    // below has 23,340 bytes.
    EXPECT_EQ(client.multipart_length(), 8192 + bytes.size() + 6144 + 8192);
    body.clear();
    const size_t n = client.build_multipart(&body);
    // The long argument takes 20,085 bytes: 4 for its name, 20,000 for its value and 81 fixed. Its
    // value is far longer than 8,192, so it also shows that nothing is cut at that size.
    EXPECT_EQ(n, 88 + head.size() + bytes.size() + 2 + (32 + 4 + 20000 + 49) + 38);
    EXPECT_EQ(body.size(), n);
    std::vector<MultipartPart> parts;
    ASSERT_TRUE(split_multipart(body, &parts));
    ASSERT_EQ(parts.size(), 3u);
    // The embedded line end and dashes must come back as data and not as the end of the part.
    EXPECT_EQ(parts[1].data, bytes);
    EXPECT_EQ(parts[2].data.size(), 20000u);
    // A buffer already in use is left alone.
    std::string used = "x";
    EXPECT_EQ(client.build_multipart(&used), 0u);
    EXPECT_EQ(used, "x");
}

TEST_F(UploadClient, UrlEncodedBodyAndItsLength) {
    W3Client client;
    char buffer[64] = {};
    EXPECT_EQ(client.form_length(), 0u);
    EXPECT_EQ(client.build_form(buffer, sizeof buffer), 0u);
    client.add_arg("name", "a b&c", false);
    client.add_arg("game", "yes", false);
    // A space becomes %20, not a plus sign, and the ampersand inside the value is escaped so that
    // it cannot start a new field.
    const std::string want = "name=a%20b%26c&game=yes";
    EXPECT_EQ(client.form_length(), want.size());
    // The capacity must hold the terminator too.
    EXPECT_EQ(client.build_form(buffer, want.size()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // The text has 23 characters, so a capacity of 23 is refused with the buffer untouched and 24
    // is the smallest that works.
    EXPECT_EQ(client.build_form(buffer, want.size() + 1), want.size());
    EXPECT_EQ(std::string(buffer), want);
    client.clear_args();
    EXPECT_TRUE(client.args.empty());
}

TEST_F(UploadClient, ConnectPortsSchemesAndTheCookieUrl) {
    struct Case {
        const char* host;
        int port;
        int scheme;
        bool ok;
        int stored_port;
        const char* cookie_url;
    };
    const Case cases[] = {
        {"example.test", 0, 2, true, 443, "https://example.test/p"},
        {"example.test", 8443, 2, true, 8443, "https://example.test:8443/p"},
        {"example.test", 8080, 2, true, 8080, "https://example.test:8080/p"},
        {"example.test", 0, 1, true, 80, "http://example.test/p"},
        {"example.test", 443, 1, true, 443, "http://example.test:443/p"},
        {"example.test", 0, 0, false, 0, ""},   // no FTP over this transport
        {"example.test", 0, 3, false, 0, ""},
        {"", 0, 2, false, 0, ""},
        {"example.test", 70000, 2, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port) + " scheme " + std::to_string(c.scheme));
        W3Client client;
        // An argument left from earlier use; a successful connect has to drop it.
        client.add_arg("stale", "1", false);
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        // GetCapturedStderr ends the capture that is already running and a new one starts, so err
        // holds only what connect prints. The capture is started again afterwards because one is
        // expected to be running later.
        EXPECT_EQ(client.connect(c.host, c.port, nullptr, nullptr, c.scheme, "agent"), c.ok);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        if (!c.ok) {
            EXPECT_FALSE(client.connection);
            // One pair of lines: where, then the code.
            const std::string where = std::string("[ ") + (c.scheme == 2 ? "https://" : c.scheme == 0 ? "ftp://" : "") +
                                      c.host + ":" + std::to_string(c.port) + " ] connect failed...\n";
            // The line shows the port as it was passed, 0 or 70000 included, not a default put in
            // its place.
            EXPECT_EQ(err, where + "[0, 0x00000000] \n");
            continue;
        }
        EXPECT_TRUE(err.empty());
        EXPECT_EQ(client.port, c.stored_port);
        EXPECT_TRUE(client.args.empty()) << "connect empties the arguments";
        // The port is left out only when it is the default of the scheme in use: 443 disappears
        // with https but stays in the address with http.
        EXPECT_EQ(client.cookie_url("/p"), c.cookie_url);
    }
}

TEST(ParseUrl, SplitsLikeTheClientExpects) {
    struct Case {
        std::string url;
        bool ok;
        const char* scheme;
        const char* user;
        const char* pass;
        const char* host;
        int port;
        const char* path;
    };
    // A missing scheme reads as http, a missing port as the scheme's default and a missing path as
    // "/". A user without a password is dropped. The slash counts towards the path, so 1,022
    // letters make 1,023 characters and pass, while one letter more is refused.
    const Case cases[] = {
        {"https://service.test", true, "https", "", "", "service.test", 443, "/"},
        {"https://service.test:8443/zizeza/", true, "https", "", "", "service.test", 8443, "/zizeza/"},
        {"http://127.0.0.1:9000", true, "http", "", "", "127.0.0.1", 9000, "/"},
        {"ftp://files.test/a", true, "ftp", "", "", "files.test", 21, "/a"},
        {"https://me:pw@service.test/x", true, "https", "me", "pw", "service.test", 443, "/x"},
        {"https://nobody@service.test/x", true, "https", "", "", "service.test", 443, "/x"},
        {"service.test/x", true, "http", "", "", "service.test", 80, "/x"},
        {"", true, "http", "", "", "", 80, "/"},
        {"https://" + std::string(1024, 'h'), false, "", "", "", "", 0, ""},
        {"https://h/" + std::string(1023, 'p'), false, "", "", "", "", 0, ""},
        {"https://h/" + std::string(1022, 'p'), true, "https", "", "", "h", 443, nullptr},
    };
    for (const Case& c : cases) {
        // Shortened because some of these addresses run to a thousand characters.
        SCOPED_TRACE(c.url.substr(0, 40));
        ParsedUrl u;
        EXPECT_EQ(parse_url(c.url, &u), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(u.scheme, c.scheme);
        EXPECT_EQ(u.user, c.user);
        EXPECT_EQ(u.password, c.pass);
        EXPECT_EQ(u.host, c.host);
        EXPECT_EQ(u.port, c.port);
        // The longest accepted path is not compared; its row is there for the limit.
        if (c.path) {
            EXPECT_EQ(u.path, c.path);
        }
    }
}

TEST_F(UploadClient, OneExchangeOverTheTransport) {
    // The 500 status is deliberate: the client must hand over the body of an error reply like any
    // other, and the request itself still counts as sent.
    serve("/form", http_reply(500, "OK but 500"));
    serve("/big", http_reply(200, std::string(5000, 'b')));
    W3Client client;
    ASSERT_TRUE(client.connect("127.0.0.1", service_->port(), "me", "pw", 2, "Mozilla/4.0 (compatible; )"));
    client.add_arg("game", "yes", false);
    client.add_cookie("a", "1");
    client.add_cookie("b", "2");
    client.path = "/form";
    ASSERT_TRUE(client.request_multipart("/form", nullptr));
    char reply[REPLY_READ_BYTES] = {};
    EXPECT_EQ(client.read_reply(reply), 10);
    EXPECT_STREQ(reply, "OK but 500");
    TestRequest sent = requests_to("/form").at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("User-Agent"), "Mozilla/4.0 (compatible; )");
    EXPECT_EQ(sent.header("Accept"), "*/*");
    EXPECT_EQ(sent.header("Content-Type"), "multipart/form-data; boundary=--MULTI-PARTS-FORM-DATA-BOUNDARY");
    // 88 bytes for the one part and 38 for the closing line.
    EXPECT_EQ(sent.header("Content-Length"), "126");
    EXPECT_EQ(sent.body.size(), 126u);
    EXPECT_EQ(sent.header("Cookie"), "a=1; b=2");
    EXPECT_EQ(sent.header("Authorization"), "") << "the URL's user and password are never sent";
    EXPECT_EQ(sent.version, "HTTP/1.0");

    // The url-encoded POST and the GET; a long reply gives its first 4,096 bytes.
    ASSERT_TRUE(client.request_post("/form", "https://ref.test/"));
    sent = requests_to("/form").at(1);
    // The argument was not added again, so sending a request leaves the argument list in place for
    // the next one.
    EXPECT_EQ(sent.body, "game=yes");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("Referer"), "https://ref.test/");
    ASSERT_TRUE(client.request_get("/big", nullptr));
    EXPECT_EQ(client.read_reply(reply), 4096);
    EXPECT_EQ(requests_to("/big").at(0).method, "GET");

    // A failed send names its failure; reading then finds no request.
    W3Client refused;
    // Connect succeeds although nothing listens on the port; the failure only appears when a
    // request is sent.
    ASSERT_TRUE(refused.connect("127.0.0.1", unused_loopback_port(), nullptr, nullptr, 2, "agent"));
    EXPECT_FALSE(refused.request_multipart("/form", nullptr));
    EXPECT_STREQ(refused.failure, "request failed");
    // The log line checked below ends its address with the path.
    refused.path = "/form";
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(refused.read_reply(reply), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    EXPECT_NE(err.find("/form ] connection failed..."), std::string::npos) << err;

    // Scheme 1 is plain HTTP, which only a test on loopback uses.
    TestServer plain;
    plain.route("/p", [](const TestRequest&) { return http_reply(200, "plain"); });
    W3Client http;
    ASSERT_TRUE(http.connect("127.0.0.1", plain.port(), nullptr, nullptr, 1, "agent"));
    ASSERT_TRUE(http.request_get("/p", nullptr));
    EXPECT_EQ(http.read_reply(reply), 5);

    // Without a connection nothing is sent.
    W3Client idle;
    EXPECT_FALSE(idle.request_get("/big", nullptr));
    // A client that never connected reports another failure text than one whose request failed.
    EXPECT_STREQ(idle.failure, "handle not opened...");
}

}  // namespace

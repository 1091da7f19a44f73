// The upload client: a form submission over the platform's one HTTP transfer,
// as a GET, a url-encoded POST or a multipart POST whose arguments may name
// files. Failures go to standard error only, never to the player's screen.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr const char* MULTIPART_BOUNDARY = "--MULTI-PARTS-FORM-DATA-BOUNDARY";
constexpr size_t REPLY_READ_BYTES = 4096;
constexpr size_t URL_PART_MAX = 1023;   // each part of parse_url, in a 1,024-byte buffer
// A file part carries at most this many bytes: the largest replay file.
constexpr size_t UPLOAD_FILE_CAP = 628 + 2 * 72000 + 12;

class W3Client {
public:
    struct HttpArg {
        std::string name;
        std::string value;
        bool is_file = false;
        std::string file;   // the file a file argument reads; its value is the part's file name
        // Appends this argument's part to `dest`; returns its length.
        size_t write_part(std::string& dest) const;
    };
    struct HttpCookie {
        std::string name;
        std::string value;
    };

    W3Client() = default;
    virtual ~W3Client();
    W3Client(const W3Client&) = delete;
    W3Client& operator=(const W3Client&) = delete;

    // Opens nothing: checks and stores where the requests go. Port 0 is the scheme's default.
    virtual bool connect(const char* server, int port, const char* user, const char* password, int scheme,
                         const char* agent);
    // One exchange each. False with `failure` naming what went wrong (nothing is logged here).
    virtual bool request_multipart(const char* path, const char* referrer);
    virtual bool request_post(const char* path, const char* referrer);
    virtual bool request_get(const char* path, const char* referrer);

    void add_arg(const char* name, const char* value, bool is_file, const char* file = nullptr);
    void clear_args();
    void clear_cookies();
    void add_cookie(const char* name, const char* value);

    size_t form_length() const;
    size_t build_form(char* buffer, size_t capacity) const;
    // The room the fixed allowances reserve: 8,192 per text argument, file size + 6,144 per file.
    size_t multipart_length() const;
    // Builds the body into an empty `body`; a non-empty one is left alone and 0 returned.
    size_t build_multipart(std::string* body) const;
    // One read of at most 4,096 bytes of the last request's reply; 0 on a failure (logged).
    int read_reply(char buffer[REPLY_READ_BYTES]);

    // The URL cookies are installed for: the port only when not the scheme's default.
    std::string cookie_url(const char* path) const;
    void close_request() { request.reset(); }
    void close_connection() { connection = internet = false; }

    bool internet = false;     // connect succeeded
    bool connection = false;
    std::unique_ptr<HttpResult> request;   // the last request's reply; null when none or after a failure
    std::string server;
    std::string user;
    std::string password;
    std::string path;
    int port = 0;
    int scheme = 0;   // 0 FTP, 1 HTTP, 2 HTTPS
    std::string agent;
    std::vector<std::unique_ptr<HttpArg>> args;
    std::vector<std::unique_ptr<HttpCookie>> cookies;
    const char* failure = "";   // the message of the last failed request

private:
    bool exchange(const char* verb, const char* path, const char* referrer, std::vector<std::string> headers,
                  std::string body, bool has_body, const char* send_failure);
};

struct ParsedUrl {
    std::string scheme, user, password, host;
    int port = 0;
    std::string path;
};
// False when a part does not fit its 1,024-byte buffer.
bool parse_url(const std::string& url, ParsedUrl* out);

void log_connect_error(const std::string& server, const char* message, int port, int scheme);
void log_request_error(const std::string& server, const std::string& path, int port, int scheme, const char* message);

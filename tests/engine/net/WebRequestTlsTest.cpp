/*
 * Starts a local HTTPS server with a certificate made in memory and checks that a WebRequest to it
 * ends as a connection error. The server listens on its own thread, while the test thread drives
 * the request by calling Poll on the queue it was sent to. The handler would answer with a body,
 * so an empty text shows that none of it was handed to the caller.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestQueue.h"
#include "tests/engine/net/PrintResult.h"

namespace engine {

namespace {

using namespace std::chrono_literals;

// An HTTPS server on 127.0.0.1 whose certificate no system authority signed.
class SelfSignedServer {
public:
    SelfSignedServer() : key_(EVP_EC_gen("P-256")), cert_(X509_new()) {
        // The version field counts from zero, so 2 means X.509 v3.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, as in a self-signed certificate. Signing comes
        // last because the signature covers the fields set above.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());

        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        // Binding before the thread starts means port_ is known when Url builds an address.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SelfSignedServer() {
        // stop() makes listen_after_bind return; without it join would wait forever.
        server_->stop();
        thread_.join();
        server_.reset();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }

    bool valid() const { return server_->is_valid(); }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    EVP_PKEY* key_;
    X509* cert_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

// Verification against the system's authorities stays on: an unknown certificate is refused.
TEST(WebRequestTlsTest, UntrustedCertificateIsAConnectionError) {
    SelfSignedServer server;
    ASSERT_TRUE(server.valid());
    WebRequestQueue queue;
    auto request = WebRequest::Get(server.Url("/hello"));
    request->Send(queue);
    auto until = std::chrono::steady_clock::now() + 10s;
    // The deadline keeps a request that does not finish from hanging the run.
    while (!request->isDone() && std::chrono::steady_clock::now() < until) {
        queue.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(request->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
}

}  // namespace
}  // namespace engine

/*
 * Generates a P-256 key and a certificate for the loopback address signed with that key, then
 * stores both as PEM files. makeCertificate fills in the fields and signs, with addExtension
 * adding the address, and writePem saves each result. OpenSSL objects sit in smart pointers with
 * their matching free functions, so early returns release them. An identity is returned only once
 * both files are written and closed.
 */
#include "tools/service/tls_identity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

bool addExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  // X509_add_ext stores a copy, so the local extension is still freed here.
  return extension && X509_add_ext(cert, extension.get(), -1) == 1;
}

CertPtr makeCertificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  if (!cert) {
    return nullptr;
  }
  unsigned char serial[8];
  RAND_bytes(serial, sizeof(serial));
  // Clearing the top bit keeps the serial within 63 bits.
  serial[0] &= 0x7f;
  uint64_t serial_value = 0;
  for (unsigned char byte : serial) {
    serial_value = serial_value << 8 | byte;
  }
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), serial_value);
  // Starting a minute in the past tolerates a client clock that runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  // Signing comes last because the signature covers the fields set above; changing one afterwards
  // would invalidate it.
  if (!addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1") ||
      X509_sign(cert.get(), key, EVP_sha256()) == 0) {
    return nullptr;
  }
  return cert;
}

template <typename Write>
bool writePem(const std::string& path, Write write) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    return false;
  }
  const bool written = write(file);
  // Closes the file even after a failed write, and counts a failed close as failure, since
  // buffered data may reach the disk only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace

std::optional<TlsIdentity> createSelfSignedIdentity(const std::string& directory) {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) {
    return std::nullopt;
  }
  CertPtr cert = makeCertificate(key.get());
  if (!cert) {
    return std::nullopt;
  }
  TlsIdentity identity{directory + "/cert.pem", directory + "/key.pem"};
  const bool written = writePem(identity.key_path,
                                [&](FILE* f) {
                                  return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0,
                                                              nullptr, nullptr) == 1;
                                }) &&
                       writePem(identity.certificate_path,
                                [&](FILE* f) { return PEM_write_X509(f, cert.get()) == 1; });
  if (!written) {
    return std::nullopt;
  }
  return identity;
}

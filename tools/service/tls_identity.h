#pragma once

#include <optional>
#include <string>

// A certificate for 127.0.0.1 and its key, as PEM files. Clients trust the certificate file
// itself, so TLS verification stays on against the stand-in.
struct TlsIdentity {
  std::string certificate_path;
  std::string key_path;
};

// Creates a fresh self-signed identity in `directory` (cert.pem, key.pem); none on failure.
std::optional<TlsIdentity> createSelfSignedIdentity(const std::string& directory);

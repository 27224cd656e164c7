/*
 * Hashes the bytes in one OpenSSL call, then spells each digest byte as two digits, so the byte 10
 * becomes "0a".
 */
#include "cli/reading/sheets/sheet_hash.h"

#include <openssl/evp.h>

#include <cstdio>

namespace illumtrace::cli {

std::string SheetHash(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace illumtrace::cli

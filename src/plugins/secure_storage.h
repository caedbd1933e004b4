// The secure-storage plug-in: texts kept under keys in the platform's
// protected store for the current user (the Secret Service on Linux, a file
// encrypted with Windows data protection on Windows). Nothing is ever kept in
// clear: when the platform's store cannot be reached, the call fails.
//
// Channel "zuvex/secure_storage", arguments and results as CBOR:
//   "read"   {"key": text}                 -> the text, or null when absent
//   "write"  {"key": text, "value": text}  -> null
//   "delete" {"key": text}                 -> null (also when absent)
// Errors: "invalid_arguments" (no key, or a value that is not a text) and
// "secure_storage_failed" with the platform's message. Calls run one at a time,
// in the order they arrive, on the plug-in's own thread.
#pragma once

#include <zuvex/engine.h>

inline constexpr char kSecureStorageChannel[] = "zuvex/secure_storage";

void zuvexRegisterSecureStorage(ZxRegistrar *registrar);

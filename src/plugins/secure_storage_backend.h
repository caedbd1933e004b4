// The platform side of the secure-storage plug-in, free of Qt so that the
// Windows backend builds with the Windows tool chain alone.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace zuvex::plugins {

// A failure of the platform's secret store. Its message comes from the
// platform and never holds a stored value.
class SecureStorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Texts (UTF-8) kept under keys, protected for the current user. Calls block,
// sometimes for long (a secret service that does not answer holds a call for
// about 25 s), so they run on the plug-in's worker thread only, one at a time.
class SecureStorageBackend
{
public:
    virtual ~SecureStorageBackend() = default;

    // Absent when nothing is stored under the key.
    virtual std::optional<std::string> read(const std::string &key) = 0;
    virtual void write(const std::string &key, const std::string &value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void remove(const std::string &key) = 0;
};

std::unique_ptr<SecureStorageBackend> makeSecureStorageBackend();

} // namespace zuvex::plugins

// Windows: every key and its text in one file of the per-user application-data
// folder, encrypted as a whole with the data-protection API (DPAPI) for the
// current user. This file stays free of Qt so it builds with the Windows tool
// chain alone.
#ifdef _WIN32

#include "secure_storage_backend.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <cstdint>
#include <map>
#include <string>

namespace zuvex::plugins {
namespace {

using Entries = std::map<std::string, std::string>;

[[noreturn]] void failWithLastError(const char *what)
{
    throw SecureStorageError(std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")");
}

// The module's application-data folder (%APPDATA%\ZUVEX\IPTV ZUVEX), where
// its preferences live too.
std::wstring storeFolder()
{
    PWSTR appData = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &appData))) {
        CoTaskMemFree(appData);
        throw SecureStorageError("the application-data folder cannot be found");
    }
    std::wstring folder(appData);
    CoTaskMemFree(appData);
    for (const wchar_t *part : {L"\\ZUVEX", L"\\IPTV ZUVEX"}) {
        folder += part;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            failWithLastError("the application-data folder cannot be created");
    }
    return folder;
}

// Clear layout, before encryption: for each entry, the key's size, the key,
// the text's size and the text; sizes are 32-bit little-endian.
void putSized(std::string &out, const std::string &bytes)
{
    const auto size = uint32_t(bytes.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((size >> shift) & 0xff));
    out += bytes;
}

std::string takeSized(const std::string &in, size_t &pos)
{
    if (in.size() - pos < 4)
        throw SecureStorageError("the secure storage file is damaged");
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= uint32_t(uint8_t(in[pos + size_t(i)])) << (8 * i);
    pos += 4;
    if (in.size() - pos < size)
        throw SecureStorageError("the secure storage file is damaged");
    std::string bytes = in.substr(pos, size);
    pos += size;
    return bytes;
}

class HandleCloser
{
public:
    explicit HandleCloser(HANDLE h)
        : m_handle(h)
    {
    }
    ~HandleCloser() { CloseHandle(m_handle); }
    HandleCloser(const HandleCloser &) = delete;
    HandleCloser &operator=(const HandleCloser &) = delete;

private:
    HANDLE m_handle;
};

class DpapiBackend final : public SecureStorageBackend
{
public:
    std::optional<std::string> read(const std::string &key) override
    {
        const Entries entries = load();
        const auto it = entries.find(key);
        if (it == entries.end())
            return std::nullopt;
        return it->second;
    }

    void write(const std::string &key, const std::string &value) override
    {
        Entries entries = load();
        entries[key] = value;
        save(entries);
    }

    void remove(const std::string &key) override
    {
        Entries entries = load();
        if (entries.erase(key) > 0)
            save(entries);
    }

private:
    static std::wstring filePath() { return storeFolder() + L"\\secure_storage.dat"; }

    static Entries load()
    {
        const std::wstring path = filePath();
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND)
                return {};
            failWithLastError("the secure storage file cannot be opened");
        }
        HandleCloser closer(file);
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file, &size))
            failWithLastError("the secure storage file cannot be read");
        if (size.QuadPart > 16 * 1024 * 1024)
            throw SecureStorageError("the secure storage file is damaged");
        if (size.QuadPart == 0)
            return {};
        std::string sealed(size_t(size.QuadPart), '\0');
        DWORD got = 0;
        if (!ReadFile(file, sealed.data(), DWORD(sealed.size()), &got, nullptr) || got != sealed.size())
            failWithLastError("the secure storage file cannot be read");

        DATA_BLOB in{DWORD(sealed.size()), reinterpret_cast<BYTE *>(sealed.data())};
        DATA_BLOB out{0, nullptr};
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            failWithLastError("the secure storage file cannot be decrypted");
        std::string clear(reinterpret_cast<const char *>(out.pbData), out.cbData);
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);

        Entries entries;
        try {
            size_t pos = 0;
            while (pos < clear.size()) {
                std::string key = takeSized(clear, pos);
                entries[std::move(key)] = takeSized(clear, pos);
            }
        } catch (...) {
            SecureZeroMemory(clear.data(), clear.size());
            throw;
        }
        SecureZeroMemory(clear.data(), clear.size());
        return entries;
    }

    // Written beside the old file, then swapped in, so a crash leaves either
    // the old or the new file whole.
    static void save(const Entries &entries)
    {
        std::string clear;
        for (const auto &[key, value] : entries) {
            putSized(clear, key);
            putSized(clear, value);
        }
        DATA_BLOB in{DWORD(clear.size()), reinterpret_cast<BYTE *>(clear.data())};
        DATA_BLOB out{0, nullptr};
        const BOOL sealed = CryptProtectData(&in, L"IPTV ZUVEX", nullptr, nullptr, nullptr,
                                             CRYPTPROTECT_UI_FORBIDDEN, &out);
        SecureZeroMemory(clear.data(), clear.size());
        if (!sealed)
            failWithLastError("the secure storage cannot be encrypted");
        const std::string bytes(reinterpret_cast<const char *>(out.pbData), out.cbData);
        LocalFree(out.pbData);

        const std::wstring path = filePath();
        const std::wstring temporary = path + L".new";
        {
            HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                failWithLastError("the secure storage file cannot be written");
            HandleCloser closer(file);
            DWORD written = 0;
            if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size()
                || !FlushFileBuffers(file))
                failWithLastError("the secure storage file cannot be written");
        }
        if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            DeleteFileW(temporary.c_str());
            SetLastError(error);
            failWithLastError("the secure storage file cannot be replaced");
        }
    }
};

} // namespace

std::unique_ptr<SecureStorageBackend> makeSecureStorageBackend()
{
    return std::make_unique<DpapiBackend>();
}

} // namespace zuvex::plugins

#endif

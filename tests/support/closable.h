#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace test {

// An object that a test closes while its loads are still running, the way a
// page's state goes with its page. Its storage outlives it, filled with a
// pattern when it closes: a late result that writes into it shows in
// `untouched()`, one that calls on it follows a pointer to nowhere and
// crashes. Either way the test fails in a build without the sanitizers too.
template<typename T>
class Closable
{
public:
    template<typename... Args>
    explicit Closable(Args &&...args)
        : m_object(new (m_storage) T(std::forward<Args>(args)...))
    {
    }
    ~Closable()
    {
        if (m_object)
            m_object->~T();
    }
    Closable(const Closable &) = delete;
    Closable &operator=(const Closable &) = delete;

    T *operator->() const { return m_object; }
    T &operator*() const { return *m_object; }

    void close()
    {
        m_object->~T();
        m_object = nullptr;
        std::memset(m_storage, kPattern, sizeof(T));
    }
    bool untouched() const
    {
        return std::all_of(std::begin(m_storage), std::end(m_storage),
                           [](std::byte b) { return b == std::byte{kPattern}; });
    }

private:
    // Read as a pointer, it lies outside any address a process can have.
    static constexpr unsigned char kPattern = 0xA5;
    alignas(T) std::byte m_storage[sizeof(T)];
    T *m_object;
};

} // namespace test

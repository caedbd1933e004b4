#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace test {

// An object that a test closes while its loads are still running, the way a
// page's state goes with its page. Its storage outlives it, as freed memory
// nobody has taken yet: a late result that gets past its guard reads the old
// values and writes into it, and `untouched()` tells, in a build without the
// sanitizers too.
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
        std::memcpy(m_closed, m_storage, sizeof(T));
    }
    bool untouched() const { return std::memcmp(m_closed, m_storage, sizeof(T)) == 0; }

private:
    alignas(T) std::byte m_storage[sizeof(T)];
    std::byte m_closed[sizeof(T)];
    T *m_object;
};

} // namespace test

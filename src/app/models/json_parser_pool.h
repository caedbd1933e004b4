#pragma once

// The parse buffers that JsonDocument reads its texts with (not for use
// outside models/).

#include <simdjson.h>

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// A parser and the padded copy of the text it reads. Both keep their memory
// from one document to the next: the first touch of fresh memory costs more
// than parsing itself, and the catalogue's large lists are decoded one after
// the other (at start-up, at each refresh).
struct ParseBuffers
{
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> text;
    size_t capacity = 0;

    size_t footprint() const { return capacity + parser.capacity(); }
};

// Idle parse buffers, shared by every thread. Large ones are given back once
// no document has been parsed for a while.
class ParserPool
{
public:
    static ParserPool &instance();

    std::unique_ptr<ParseBuffers> acquire();
    void release(std::unique_ptr<ParseBuffers> buffers);

    // Frees the large idle buffers, unless a document was parsed since
    // `generation` (0: now, whatever happened).
    void trim(quint64 generation);

private:
    static constexpr size_t kKept = 2;
    static constexpr size_t kSmall = 1 << 20;

    static void scheduleTrim(quint64 generation);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<ParseBuffers>> m_idle;
    quint64 m_generation = 0;
};

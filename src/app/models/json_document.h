#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <memory>

// The JSON tree type of the catalogue: simdjson's DOM. Code that walks a
// tree includes <simdjson.h>; this header only names it.
namespace simdjson::dom {
class element;
}

// A parsed JSON document that owns its tree. Copies share the same tree,
// which is read-only and may be read from any thread.
class JsonDocument
{
public:
    // Parses UTF-8 JSON text; throws FormatException when it is not valid
    // JSON (or not valid UTF-8).
    // The parser reads a few bytes past the text. When at least
    // readablePadding() bytes that may be read (of any value) follow it in
    // memory (readableAfter), the text is parsed where it lies; otherwise it
    // is first copied into a buffer that has them.
    static JsonDocument parse(QByteArrayView utf8, qsizetype readableAfter = 0);
    static qsizetype readablePadding();

    simdjson::dom::element root() const;

    // Parse buffers are kept for the next document and given back after a
    // quiet moment; this gives the large ones back at once.
    static void releaseIdleBuffers();

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

// simdjson's on-demand parser for the lists the catalogue cache stores, as
// the records' listToJson wrote them (their listFromCacheJson). Like a tree
// parser, it keeps its buffers from one text to the next.
class CacheJsonParser
{
public:
    CacheJsonParser();
    ~CacheJsonParser();
    CacheJsonParser(const CacheJsonParser &) = delete;
    CacheJsonParser &operator=(const CacheJsonParser &) = delete;

    struct Impl;
    Impl &impl() { return *d; }

private:
    std::unique_ptr<Impl> d;
};

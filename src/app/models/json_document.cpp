#include "models/json_document.h"

#include "core/errors.h"
#include "models/json_number_quoting.h"
#include "models/json_parser_pool.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

using simdjson::dom::element;

struct JsonDocument::Data
{
    std::unique_ptr<ParseBuffers> buffers;
    element root;

    ~Data()
    {
        if (buffers)
            ParserPool::instance().release(std::move(buffers));
    }
};

namespace {

simdjson::error_code parseInto(ParseBuffers &buffers, std::string_view text, element &root, size_t readableAfter = 0)
{
    // The parser reads up to SIMDJSON_PADDING bytes past the end, whatever
    // they hold; text that already has them is read where it lies.
    const size_t size = text.size();
    if (readableAfter >= simdjson::SIMDJSON_PADDING)
        return buffers.parser.parse(text.data(), size, false).get(root);
    if (buffers.capacity < size + simdjson::SIMDJSON_PADDING) {
        buffers.text.reset();
        buffers.capacity = size + size / 8 + simdjson::SIMDJSON_PADDING;
        buffers.text.reset(new char[buffers.capacity]);
    }
    std::memcpy(buffers.text.get(), text.data(), size);
    std::memset(buffers.text.get() + size, 0, simdjson::SIMDJSON_PADDING);
    return buffers.parser.parse(buffers.text.get(), size, false).get(root);
}

} // namespace

qsizetype JsonDocument::readablePadding()
{
    return qsizetype(simdjson::SIMDJSON_PADDING);
}

JsonDocument JsonDocument::parse(QByteArrayView utf8, qsizetype readableAfter)
{
    if (utf8.isEmpty())
        throw FormatException(QStringLiteral("JSON invalide (texte vide)"));
    auto data = std::make_shared<Data>();
    data->buffers = ParserPool::instance().acquire();
    const std::string_view text(utf8.data(), size_t(utf8.size()));
    auto error = parseInto(*data->buffers, text, data->root, size_t(std::max<qsizetype>(readableAfter, 0)));
    if (error == simdjson::NUMBER_ERROR || error == simdjson::NUMBER_OUT_OF_RANGE) {
        // One integer beyond 64 bits or one real beyond the double range
        // would cost the whole answer: such a number is read as the text
        // that spells it, which the value rules read as any other text.
        if (const auto quoted = quoteNumbersThatDoNotFit(text))
            error = parseInto(*data->buffers, *quoted, data->root);
    }
    if (error)
        throw FormatException(QStringLiteral("JSON invalide (%1)").arg(QLatin1String(simdjson::error_message(error))));
    JsonDocument document;
    document.d = std::move(data);
    return document;
}

void JsonDocument::releaseIdleBuffers()
{
    ParserPool::instance().trim(0);
}

element JsonDocument::root() const
{
    return d ? d->root : element();
}

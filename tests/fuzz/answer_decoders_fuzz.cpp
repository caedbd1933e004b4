// Feeds arbitrary bytes to the decoders of a provider's answers: the first
// byte picks the decoder, the rest is the answer. A decoder may refuse an
// answer with one of our exceptions; it may not crash, hang, leak or run into
// undefined behaviour (the fuzzing build runs under ASan and UBSan).
#include "core/errors.h"
#include "models/account.h"
#include "models/iptv_models.h"
#include "models/json_document.h"
#include "models/json_value.h"
#include "utils/guide_text.h"
#include "utils/texte_reseau.h"

#include <simdjson.h>

#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

void readGuide(QByteArrayView answer)
{
    const JsonDocument document = JsonDocument::parse(answer);
    const auto listings = jsonvalue::member(document.root(), "epg_listings");
    if (!listings || listings->type() != simdjson::dom::element_type::ARRAY)
        return;
    QList<EpgEntry> entries;
    const simdjson::dom::array items = listings->get_array().value_unsafe();
    for (const simdjson::dom::element item : items)
        entries.append(EpgEntry::fromJsonUndecoded(item));
    EpgEntry::decodeTexts(entries);
}

void readTexts(QByteArrayView bytes)
{
    const QString text = decoderTexteReseau(bytes);
    decodeGuideAnswer(text.split(u'\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView answer(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 8) {
        case 0:
            LiveChannel::listFromJson(answer);
            break;
        case 1:
            Movie::listFromJson(answer);
            break;
        case 2:
            Series::listFromJson(answer);
            break;
        case 3:
            XtCategory::listFromJson(answer);
            break;
        case 4:
            MovieDetail::fromJson(answer);
            break;
        case 5:
            Account::fromApi(answer);
            break;
        case 6:
            readGuide(answer);
            break;
        default:
            readTexts(answer);
            break;
        }
    } catch (const AppException &) {
        // A refused answer is a decoder doing its job.
    }
    return 0;
}

#pragma once

#include <QString>
#include <optional>

// The provider address and login of an Xtream Codes playlist link.
struct XtreamLink
{
    QString host; // scheme, host and a port other than the scheme's default: "http://h.example:8080"
    QString username;
    QString password;
};

// Recognises a playlist link of an Xtream Codes provider (".../get.php" with
// "username" and "password" in its query, percent-decoded, "+" read as a
// space; a repeated key keeps its last value). Anything else, and a link
// that would give an unusable login (no http or https scheme, no host, an
// empty user name or password), gives nothing: an unsupported playlist.
std::optional<XtreamLink> parseXtreamFromM3u(const QString &link);

#pragma once

// The form of every log line: the message alone. The program's lines carry
// their own prefixes ("CatalogCache: ...", "ZUVEX_DEBUG: ..."), so the
// logging category is not printed in front of them a second time. The
// environment variable QT_MESSAGE_PATTERN still overrides it.
void installLogFormat();

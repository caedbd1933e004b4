#pragma once

#include <QString>

namespace test {

// Once the first test case runs, a warning of the project's own views or code
// fails the running view test with its message, unless the allow-list at
// `allowListPath` (one regular expression a line, after the comment that
// gives its reason) accepts it. The test library still prints every message.
void failOnOwnWarnings(const QString &allowListPath);

} // namespace test

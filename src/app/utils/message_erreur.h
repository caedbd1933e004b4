#pragma once

#include <QString>
#include <exception>

class AppLocalizations;

// The one text shown for a failed load: the catalogue's `networkError` for
// any network or time-out failure; otherwise `errorLabel`, " : " and the
// error's own text, with every address ("scheme://...") shown as "[URL]" and
// every "username=" or "password=" value as "***". An AppException's text
// is its message, another exception's its what().
QString messageErreur(const std::exception &error, const AppLocalizations &texts);
// The same for whatever was raised (std::current_exception() in a catch-all).
QString messageErreur(const std::exception_ptr &error, const AppLocalizations &texts);
// The masking of messageErreur alone, for other texts that may quote a
// stream address or a login (the media engine's error texts): every
// address becomes "[URL]", every "username=" or "password=" value "***".
QString maskAddressesAndLogins(QString text);

#pragma once
// The component's own texts in the host's language. The widget installs them
// once, for the language of the host's locale (QLocale's default), before it
// builds its first window; a host may install another language first.

#include <QLocale>

namespace stelvan::Translations {

// Installs the component's translation for the locale's language, in place of
// any installed before. The English plural forms are always installed, so
// "%n labels" reads "1 label" in English too. False when no translation of
// that language is shipped (the texts then stay English).
bool install(const QLocale& locale = QLocale());
// Installs them for the default locale unless install() has already run.
void ensureInstalled();

}  // namespace stelvan::Translations

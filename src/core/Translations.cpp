/*
 * Loads the component's compiled translations from a built-in resource. It keeps the installed
 * translators in one function-local state, so each install replaces the earlier ones instead of
 * stacking them. ensureInstalled runs install once, with the default locale.
 */
#include "core/Translations.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

// The compiled translations are built into the library as a resource.
static void initialiseTranslationResource() { Q_INIT_RESOURCE(stelvan_translations); }

namespace stelvan::Translations {

namespace {

struct Installed {
  std::unique_ptr<QTranslator> plurals;
  std::unique_ptr<QTranslator> language;
  bool done = false;
};

Installed& installed() {
  static Installed state;
  return state;
}

const QString kFolder = QStringLiteral(":/stelvan/translations");

std::unique_ptr<QTranslator> loaded(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("stelvan"), QStringLiteral("_"), kFolder)) return nullptr;
  return translator;
}

}  // namespace

bool install(const QLocale& locale) {
  initialiseTranslationResource();
  Installed& state = installed();
  // Set before loading, so ensureInstalled never retries even when this language has no
  // translation.
  state.done = true;
  for (auto* slot : {&state.language, &state.plurals}) {
    if (*slot) QCoreApplication::removeTranslator(slot->get());
    slot->reset();
  }
  // The English file goes in first; Qt searches the most recently installed translator first, so
  // the language's texts take precedence.
  state.plurals = loaded(QLocale(QLocale::English, QLocale::UnitedStates));
  if (state.plurals) QCoreApplication::installTranslator(state.plurals.get());
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return true;
  state.language = loaded(locale);
  if (!state.language) return false;
  QCoreApplication::installTranslator(state.language.get());
  return true;
}

void ensureInstalled() {
  if (!installed().done) install();
}

}  // namespace stelvan::Translations

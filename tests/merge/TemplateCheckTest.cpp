#include "merge/FieldDictionary.h"
#include "merge/FieldGuide.h"
#include "merge/PatientFields.h"
#include "merge/TemplateCheck.h"

#include <cstring>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;
using namespace Qt::StringLiterals;

// A bracketed text names no field unless the merge would fill it; the suggestion keeps the ending or width
// the user typed and mends only the name.
TEST(TemplateCheck, NamesWhatIsNoFieldWithTheFieldMeant) {
  const struct Case {
    QString text;
    QStringList named;  // "keyword => suggestion"
  } cases[] = {
      {u"[FirstName] [LastName, ][Address2\\n][AccountRF8][CityL3][Ins1Name. ]"_s, {}},
      {u"[LastNmae]"_s, {u"[LastNmae] => [LastName]"_s}},
      {u"[lastname, ]"_s, {u"[lastname, ] => [LastName, ]"_s}},  // a field's name is spelt letter for letter
      {u"[Adress1\\n]"_s, {u"[Adress1\\n] => [Address\\n]"_s}},
      {u"[LastNmaeRF3]"_s, {u"[LastNmaeRF3] => [LastNameRF3]"_s}},
      {u"[Confidential] [Name]"_s, {u"[Confidential] => "_s, u"[Name] => "_s}},
      {u"[LastNmae] and [LastNmae] again"_s, {u"[LastNmae] => [LastName]"_s}},  // once
      {u"[[LastName] [] [see [City]]"_s, {u"[] => "_s}},                        // a bracket before a keyword is text
      {u"unclosed [LastNmae"_s, {}},
  };
  for (const Case& c : cases) {
    QStringList named;
    for (const UnknownField& u : unknownFieldsIn(c.text)) named << u.keyword + u" => "_s + u.suggestion;
    EXPECT_EQ(named, c.named) << c.text.toStdString();
  }
  EXPECT_EQ(unknownFieldText({u"[LastNmae]"_s, u"[LastName]"_s}),
            u"[LastNmae] is not a field (did you mean [LastName]?)"_s);
  EXPECT_EQ(unknownFieldText({u"[Confidential]"_s, {}}), u"[Confidential] is not a field"_s);
}

// The values a template needs are worked out from the fields it names in any form.
TEST(TemplateCheck, AFieldNamedOnlyInAWidthFormIsNamed) {
  EXPECT_EQ(PatientFields::fieldsNamedIn(u"[LastNameRF3]/[CityL3]/[AccountLF6] [Ins1Name\\n] [Age]"_s),
            (QSet<QString>{u"LastName"_s, u"City"_s, u"Account"_s, u"Ins1Name"_s, u"Age"_s}));
  EXPECT_EQ(PatientFields::lookupsFor(u"[Ins1NameL4]"_s), unsigned(PatientFields::InsuranceLookup));
}

namespace stelvan {
namespace {

// The list a user picks fields from holds every field once, in the dictionary's order, each said in words.
TEST(FieldGuide, DescribesEveryFieldOnceInTheDictionarysOrder) {
  std::vector<QString> guided;
  for (const FieldGuideEntry& entry : fieldGuide()) {
    guided.push_back(QLatin1String(entry.name));
    EXPECT_TRUE(fieldGroups().contains(QLatin1String(entry.group))) << entry.name;
    EXPECT_GT(std::strlen(entry.description), 0u) << entry.name;
  }
  EXPECT_EQ(guided, FieldDictionary::fieldNames());
  EXPECT_EQ(fieldGroups(), (QStringList{u"Patient"_s, u"Insurance 1"_s, u"Insurance 2"_s, u"Doctor"_s, u"Balances"_s,
                                        u"Bill to"_s, u"Referral"_s, u"Appointments"_s, u"Barcode"_s}));
}

}  // namespace
}  // namespace stelvan

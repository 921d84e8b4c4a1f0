<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>GridSlots</name>
    <message numerus="yes">
        <source>%n patient(s) have a birthday in %1, born from %2 to %3</source>
        <translation>
            <numerusform>%n patient has a birthday in %1, born from %2 to %3</numerusform>
            <numerusform>%n patients have a birthday in %1, born from %2 to %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) have a birthday in %1</source>
        <translation>
            <numerusform>%n patient has a birthday in %1</numerusform>
            <numerusform>%n patients have a birthday in %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) are due for recall in %1</source>
        <translation>
            <numerusform>%n patient is due for recall in %1</numerusform>
            <numerusform>%n patients are due for recall in %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LabelJob</name>
    <message numerus="yes">
        <source>The template %1 names %n field(s) that do not exist; they print as typed:</source>
        <translation>
            <numerusform>The template %1 names a field that does not exist; it prints as typed:</numerusform>
            <numerusform>The template %1 names fields that do not exist; they print as typed:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) laid out with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>One record was laid out with fields left blank or cut short, because its data could not be printed as it stands:</numerusform>
            <numerusform>%Ln records were laid out with fields left blank or cut short, because their data could not be printed as it stands:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) printed with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>One record was printed with fields left blank or cut short, because its data could not be printed as it stands:</numerusform>
            <numerusform>%Ln records were printed with fields left blank or cut short, because their data could not be printed as it stands:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) written with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>One record was written with fields left blank or cut short, because its data could not be printed as it stands:</numerusform>
            <numerusform>%Ln records were written with fields left blank or cut short, because their data could not be printed as it stands:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) laid out without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln label was laid out without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
            <numerusform>%Ln labels were laid out without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) printed without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln label was printed without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
            <numerusform>%Ln labels were printed without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) written without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln label was written without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
            <numerusform>%Ln labels were written without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) have more text than fits even in 6 pt type (%1%2): a larger stock keeps it</source>
        <translation>
            <numerusform>%Ln label has more text than fits even in 6 pt type (%1%2): a larger stock keeps it</numerusform>
            <numerusform>%Ln labels have more text than fits even in 6 pt type (%1%2): a larger stock keeps it</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln carriers: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No label for carrier %1: the practice database has no such record</numerusform>
            <numerusform>No labels for %Ln carriers: the practice database has no such records: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln referral sources: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No label for referral source %1: the practice database has no such record</numerusform>
            <numerusform>No labels for %Ln referral sources: the practice database has no such records: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln patients: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No label for patient %1: the practice database has no such record</numerusform>
            <numerusform>No labels for %Ln patients: the practice database has no such records: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 is outside what %2 prints.</source>
        <translation>
            <numerusform>%1 is outside what %2 prints.</numerusform>
            <numerusform>%1 are outside what %2 prints.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LabelView</name>
    <message numerus="yes">
        <source>Close the labels? The %Ln ticked record(s) will be let go.</source>
        <translation>
            <numerusform>Close the labels? The ticked record will be let go.</numerusform>
            <numerusform>Close the labels? The %Ln ticked records will be let go.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecallDates</name>
    <message numerus="yes">
        <source>This clears the recall dates of the %n patient(s) in %1 whose labels were printed.</source>
        <translation>
            <numerusform>This clears the recall dates of the %n patient in %1 whose labels were printed.</numerusform>
            <numerusform>This clears the recall dates of the %n patients in %1 whose labels were printed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) cleared. Restore Recall Dates puts them back.</source>
        <translation>
            <numerusform>%n recall date was cleared. Restore Recall Dates puts it back.</numerusform>
            <numerusform>%n recall dates were cleared. Restore Recall Dates puts them back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) cleared.</source>
        <translation>
            <numerusform>%n recall date was cleared.</numerusform>
            <numerusform>%n recall dates were cleared.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n left as they were: another workstation changed them after the labels were printed.</source>
        <translation>
            <numerusform>%n was left as it was: another workstation changed it after the labels were printed.</numerusform>
            <numerusform>%n were left as they were: another workstation changed them after the labels were printed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n patient(s), cleared %2</source>
        <translation>
            <numerusform>%1: %n patient, cleared %2</numerusform>
            <numerusform>%1: %n patients, cleared %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) put back for %1.</source>
        <translation>
            <numerusform>%n recall date was put back for %1.</numerusform>
            <numerusform>%n recall dates were put back for %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) have a recall date set since, which is kept.</source>
        <translation>
            <numerusform>%n patient has a recall date set since, which is kept.</numerusform>
            <numerusform>%n patients have a recall date set since, which are kept.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) had a newer recall date that a later clearing took; restore that clearing to put them back.</source>
        <translation>
            <numerusform>%n patient had a newer recall date that a later clearing took; restore that clearing to put it back.</numerusform>
            <numerusform>%n patients had a newer recall date that a later clearing took; restore that clearing to put them back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) are no longer in the practice.</source>
        <translation>
            <numerusform>%n patient is no longer in the practice.</numerusform>
            <numerusform>%n patients are no longer in the practice.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StelvanView</name>
    <message numerus="yes">
        <source>%Ln patient(s)</source>
        <translation>
            <numerusform>%Ln patient</numerusform>
            <numerusform>%Ln patients</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln carrier(s)</source>
        <translation>
            <numerusform>%Ln carrier</numerusform>
            <numerusform>%Ln carriers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln referral source(s)</source>
        <translation>
            <numerusform>%Ln referral source</numerusform>
            <numerusform>%Ln referral sources</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>stelvan::LabelHistoryDialog</name>
    <message numerus="yes">
        <source>%n entry(ies)</source>
        <translation>
            <numerusform>%n entry</numerusform>
            <numerusform>%n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%n copies)</source>
        <translation>
            <numerusform>(%n copy)</numerusform>
            <numerusform>(%n copies)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>stelvan::PreviewWindow</name>
    <message numerus="yes">
        <source>%Ln label(s) without the barcode, for want of room to scan</source>
        <translation>
            <numerusform>%Ln label without the barcode, for want of room to scan</numerusform>
            <numerusform>%Ln labels without the barcode, for want of room to scan</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s)</source>
        <translation>
            <numerusform>%Ln label</numerusform>
            <numerusform>%Ln labels</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>on %Ln sheet(s)</source>
        <translation>
            <numerusform>on %Ln sheet</numerusform>
            <numerusform>on %Ln sheets</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) have more text than fits even in 6 pt type</source>
        <translation>
            <numerusform>%Ln label has more text than fits even in 6 pt type</numerusform>
            <numerusform>%Ln labels have more text than fits even in 6 pt type</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>stelvan::RecordGrid</name>
    <message numerus="yes">
        <source>(%Ln item(s))</source>
        <translation>
            <numerusform>(%Ln item)</numerusform>
            <numerusform>(%Ln items)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s)</source>
        <translation>
            <numerusform>%Ln record</numerusform>
            <numerusform>%Ln records</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln ticked</source>
        <translation>
            <numerusform>%Ln ticked</numerusform>
            <numerusform>%Ln ticked</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>stelvan::TemplateEditor</name>
    <message numerus="yes">
        <source>%1 replaced with %2 (%n place(s)).</source>
        <translation>
            <numerusform>%1 replaced with %2 (%n place).</numerusform>
            <numerusform>%1 replaced with %2 (%n places).</numerusform>
        </translation>
    </message>
</context>
</TS>

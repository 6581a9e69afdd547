<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DatePickerDialog</name>
    <message>
        <source>Select date</source>
        <translation>Datum auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>FieldOutline</name>
    <message>
        <source>%1, required</source>
        <translation>%1, Pflichtfeld</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Enter a date like 03/07/2021</source>
        <translation>Geben Sie ein Datum wie 03/07/2021 ein</translation>
    </message>
    <message>
        <source>Enter a date from %1 to %2</source>
        <translation>Geben Sie ein Datum vom %1 bis %2 ein</translation>
    </message>
</context>
</TS>

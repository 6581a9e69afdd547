<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>DatePickerDialog</name>
    <message>
        <source>Select date</source>
        <translation>Sélectionner une date</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>FieldOutline</name>
    <message>
        <source>%1, required</source>
        <translation>%1, obligatoire</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Enter a date like 03/07/2021</source>
        <translation>Saisissez une date comme 03/07/2021</translation>
    </message>
    <message>
        <source>Enter a date from %1 to %2</source>
        <translation>Saisissez une date du %1 au %2</translation>
    </message>
</context>
</TS>

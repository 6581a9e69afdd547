<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>DatePickerDialog</name>
    <message>
        <source>Select date</source>
        <translation>Seleccionar fecha</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>FieldOutline</name>
    <message>
        <source>%1, required</source>
        <translation>%1, obligatorio</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>Enter a date like 03/07/2021</source>
        <translation>Escriba una fecha como 03/07/2021</translation>
    </message>
    <message>
        <source>Enter a date from %1 to %2</source>
        <translation>Escriba una fecha del %1 al %2</translation>
    </message>
</context>
</TS>

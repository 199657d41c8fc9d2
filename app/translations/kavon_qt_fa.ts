<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Texts Qt draws that its own Persian translation does not carry. -->
<TS version="2.1" language="fa_IR">
<context>
    <name>QPrintSettingsOutput</name>
    <message>
        <source>Double Sided Printing</source>
        <translation>چاپ دو رو</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>يك رو</translation>
    </message>
    <message>
        <source>Long side binding</source>
        <translation>صحافي از ضلع بلند</translation>
    </message>
    <message>
        <source>Short side binding</source>
        <translation>صحافي از ضلع كوتاه</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>صفحات</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <translation>پوشه</translation>
    </message>
    <message>
        <source>File</source>
        <translation>پرونده</translation>
    </message>
    <message>
        <source>%1 File</source>
        <translation>پرونده %1</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>درايو</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>ميانبر</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>ميانبر</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>My Computer</source>
        <translation>رايانه من</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>رايانه</translation>
    </message>
</context>
</TS>

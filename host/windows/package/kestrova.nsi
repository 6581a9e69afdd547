; The per-user installer of Kestrova: no administrator rights, the program under the user's own
; programs folder, a Start-menu shortcut, and an uninstaller that leaves the register and the
; photos in place.
;
; makensis -DVERSION=1.0.0 -DBUILD_NUMBER=58 -DSTAGE=<folder of the program> \
;          -DINSTALLED_FILES=<list of Delete lines> -DICON=app_icon.ico \
;          -DOUTFILE=kestrova-setup-x64.exe kestrova.nsi
; A 64-bit installer: the program is 64-bit, and the installer then runs wherever it does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova"

Name "Kestrova"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kestrova"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.${BUILD_NUMBER}"
VIFileVersion "${VERSION}.${BUILD_NUMBER}"
VIAddVersionKey /LANG=1033 "ProductName" "Kestrova"
VIAddVersionKey /LANG=1033 "FileDescription" "Kestrova Setup"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}+${BUILD_NUMBER}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}+${BUILD_NUMBER}"
VIAddVersionKey /LANG=1033 "CompanyName" "Kestrova"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Kestrova"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartKestrova
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The register (pedigree.db) lies three folders below the working directory, and an installed
; program's folder is no place for it: the program starts in the user's application-data
; folder.
!define DATA_FOLDER "$LOCALAPPDATA\Kestrova"

Function StartKestrova
    SetOutPath "${DATA_FOLDER}"
    Exec '"$INSTDIR\kestrova.exe"'
FunctionEnd

Section "Kestrova"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${DATA_FOLDER}"
    ; A shortcut's working folder is the output path when it is made.
    SetOutPath "${DATA_FOLDER}"
    CreateShortCut "$SMPROGRAMS\Kestrova.lnk" "$INSTDIR\kestrova.exe" "" "$INSTDIR\kestrova.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kestrova"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}+${BUILD_NUMBER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kestrova"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrova.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the program's own files only: the register, the photos and the pedigrees (in the
; data folder and the documents folder) stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\Kestrova.lnk"
    !include "${INSTALLED_FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

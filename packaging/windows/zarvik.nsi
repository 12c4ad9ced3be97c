; The Windows installer of Zarvik, built by build.sh with makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder with zarvik.exe> -DOUTFILE=<setup.exe> zarvik.nsi
; Installs for all users into Program Files (settings then go to %APPDATA%\Zarvik), with a
; Start-menu entry, case files (*.zarvik.json) opening with Zarvik, and an uninstaller. Runs
; silently with /S.
Unicode true
; A 64-bit installer for a 64-bit program: it also runs where Windows (or Wine) has no 32-bit
; subsystem, and sees the real Program Files and registry.
Target amd64-unicode
!include "MUI2.nsh"

Name "Zarvik ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zarvik"
InstallDirRegKey HKLM "Software\Zarvik" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Zarvik ${VERSION}"

!define MUI_ICON "${STAGE}\zarvik.ico"
!define MUI_UNICON "${STAGE}\zarvik.ico"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarvik"
; Windows picks a file's program by its last extension: case files are offered to Zarvik among
; the programs for .json (and opened by it when chosen) without taking .json from the others.
!define PROGID "Zarvik.Case"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Section "Zarvik"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\odinstaluj.exe"

  CreateShortcut "$SMPROGRAMS\Zarvik.lnk" "$INSTDIR\zarvik.exe" "" "$INSTDIR\zarvik.ico"

  WriteRegStr HKLM "Software\Zarvik" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Przypadek programu Zarvik"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\zarvik.ico"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\zarvik.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.zarvik.json" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\.json\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\zarvik.exe\shell\open\command" "" '"$INSTDIR\zarvik.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zarvik"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Zarvik"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zarvik.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\odinstaluj.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\odinstaluj.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's settings and recent cases in %APPDATA%\Zarvik stay: they are the user's.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Zarvik.lnk"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\Classes\.zarvik.json"
  DeleteRegValue HKLM "Software\Classes\.json\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKLM "Software\Classes\Applications\zarvik.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Zarvik"
  ; Only a folder that holds the program is removed whole.
  IfFileExists "$INSTDIR\zarvik.exe" 0 +2
    RMDir /r "$INSTDIR"
SectionEnd

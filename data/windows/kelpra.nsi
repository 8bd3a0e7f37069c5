; The Windows installer of Kelpra, for the user who runs it: no administrator rights, the
; program folder in %LOCALAPPDATA%\Programs\Kelpra, a Start menu entry and an uninstaller
; listed among the installed apps. scripts/windows-installer.sh makes it with
;   makensis -DVERSION=1.1.0 -DSOURCE=<program folder> -DICON=<kelpra.ico> -DOUTFILE=<setup.exe>
; and -DPACKER where the program folder holds upx.exe.
; Silent: setup.exe /S [/D=<folder>]; uninstall.exe /S [/REMOVESETTINGS].

; 64-bit, as kelpra.exe is (and a 64-bit Wine runs it without a 32-bit one).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelpra"

Name "Kelpra"
Caption "Kelpra ${VERSION} セットアップ"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kelpra"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Kelpra ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "Kelpra"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "Kelpra ${VERSION} セットアップ"
VIAddVersionKey /LANG=1041 "LegalCopyright" "(C) 2026 Kelpra developers"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\kelpra.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!ifdef PACKER
  !define MUI_FINISHPAGE_TEXT "Kelpra をインストールしました。UPX (upx.exe) もプログラムと同じフォルダーに入っています。$\r$\n$\r$\nKelpra has been installed, with the packer UPX (upx.exe) beside it."
!else
  !define MUI_FINISHPAGE_TEXT "Kelpra をインストールしました。UPX (upx.exe) は入っていません。UPX プロジェクトのリリースから Windows 版 (upx-<バージョン>-win64.zip) を入手し、upx.exe を $INSTDIR にコピーしてください。$\r$\n$\r$\nThe packer is not included: download the Windows release archive of UPX (upx-<version>-win64.zip) from the UPX project's releases and copy its upx.exe into $INSTDIR, next to kelpra.exe."
!endif
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

Section "Kelpra"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\kelpra.exe"
  File "${SOURCE}\README.txt"
  File "${SOURCE}\LICENSE.txt"
!ifdef PACKER
  File "${SOURCE}\upx.exe"
  File "${SOURCE}\upx-LICENSE.txt"
  File "${SOURCE}\upx-COPYING.txt"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kelpra.lnk" "$INSTDIR\kelpra.exe" "" "$INSTDIR\kelpra.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelpra"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelpra developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelpra.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.Kelpra"
  SectionIn RO
  Delete "$INSTDIR\kelpra.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\upx.exe"
  Delete "$INSTDIR\upx-LICENSE.txt"
  Delete "$INSTDIR\upx-COPYING.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Kelpra.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Off unless chosen (or /REMOVESETTINGS given): the settings are the user's.
Section /o "un.設定ファイル (kelpra.INI)" SectionSettings
  Delete "$INSTDIR\kelpra.INI"
  Delete "$APPDATA\Kelpra\kelpra.INI"
  RMDir "$APPDATA\Kelpra"
SectionEnd

; The folder goes where nothing is left in it: a settings file kept keeps it.
Section "-un.folder"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionSettings} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

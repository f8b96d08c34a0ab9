; The Windows installer. installer/CMakeLists.txt runs makensis with:
;   -DVERSION=1.2.3          the program's version
;   -DVERSION4=1.2.3.0       the same in the four parts that version information needs
;   -DBINDIR=<folder>        the program and its files, as installer/Stage.cmake gathers them
;   -DOUTFILE=<file>         the installer to write
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!ifndef VERSION | VERSION4 | BINDIR | OUTFILE
  !error "makensis needs -DVERSION, -DVERSION4, -DBINDIR and -DOUTFILE"
!endif
!if ! /FileExists "${BINDIR}/Cofrix.exe"
  !error "Cofrix.exe is missing from ${BINDIR}: build the program first"
!endif
!if ! /FileExists "${BINDIR}/fileacl.exe"
  !error "fileacl.exe is missing from ${BINDIR}: build the access-list tool first"
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Cofrix"
!define UNINSTALLER "Desinstalar.exe"
; Protected folders carry this class, so its open action is the one a protected folder gets.
!define LINK_CLASS "CLSID\{00021401-0000-0000-C000-000000000045}"
!define PROTECT_VERB "Directory\shell\CofrixProteger"
!define UNPROTECT_VERB "Directory\shell\CofrixDesproteger"
!define OPEN_VERB "${LINK_CLASS}\shell\open"
; The installation folder's own access list, whatever folder it was made in: the program
; runs with administrator rights, so nobody else may change its files. Owner Administrators;
; Administrators and SYSTEM full control, Users read and run, for the folder and all it
; holds; nothing inherited from the folder above.
!define INSTALL_FOLDER_SDDL "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FRFX;;;BU)"
; The work root: where the program keeps the files it makes for itself (the access batch,
; the update's answer and download), as platform/win32/Win32WorkFolders.cpp names it.
!define WORK_ROOT "$APPDATA\Cofrix"
; Owned by the administrators; the access list is protected and grants full control to the
; administrators and the system alone, passed on to what is made inside.
!define WORK_ROOT_SECURITY "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)"

Name "Cofrix"
Caption "Instalação do Cofrix ${VERSION}"
UninstallCaption "Remoção do Cofrix"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Cofrix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Cofrix ${VERSION}"

!if /FileExists "${__FILEDIR__}/../resources/cofrix.ico"
  !define MUI_ICON "${__FILEDIR__}/../resources/cofrix.ico"
  !define MUI_UNICON "${__FILEDIR__}/../resources/cofrix.ico"
!endif
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Cofrix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir o Cofrix agora para definir a senha de acesso"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "Cofrix"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador do Cofrix"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" ""

; The files the build puts beside the program. The uninstaller deletes the same list, so a
; file of the user's that happens to sit in the folder is left alone.
!macro ForEachRuntimeFile MACRO
  !insertmacro ${MACRO} "Cofrix.exe"
  !insertmacro ${MACRO} "fileacl.exe"
  !insertmacro ${MACRO} "icon1.ico"
  !insertmacro ${MACRO} "icon2.ico"
  !insertmacro ${MACRO} "icon3.ico"
  !insertmacro ${MACRO} "icon4.ico"
  !insertmacro ${MACRO} "p_click.wav"
  !insertmacro ${MACRO} "Cofrix.chm"
!macroend

!macro InstallFile NAME
  !if /FileExists "${BINDIR}/${NAME}"
    File "${BINDIR}/${NAME}"
  !endif
!macroend

!macro RemoveFile NAME
  !if /FileExists "${BINDIR}/${NAME}"
    Delete "$INSTDIR\${NAME}"
  !endif
!macroend

; Writes one shell verb: its caption and the command line the program expects.
!macro WriteVerb KEY CAPTION COMMAND
  WriteRegStr HKCR "${KEY}" "" "${CAPTION}"
  WriteRegStr HKCR "${KEY}" "Icon" "$INSTDIR\Cofrix.exe"
  WriteRegStr HKCR "${KEY}\command" "" '${COMMAND}'
!macroend

; Makes $INSTDIR with the access list above, or gives it that list when it is there already;
; the files then written inherit it. $0 is 0 on success, else the error that stopped it.
Function SecureInstallFolder
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${INSTALL_FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0 ?e'
  Pop $2
  ${If} $0 = 0
    StrCpy $0 $2
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\*.*"
    ; The owner, the list and its protection from inheritance, for the folder and what it holds.
    System::Call 'advapi32::GetSecurityDescriptorOwner(p r1, *p .r2, *i .r4) i .r0'
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r4, *p .r3, *i .r5) i .r0'
    System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i 0x80000005, p r2, p 0, p r3, p 0) i .r0'
  ${Else}
    ; A new folder is made with its list from the start: nobody can put anything in it first.
    ${GetParent} "$INSTDIR" $2
    CreateDirectory "$2"
    ; SECURITY_ATTRIBUTES as 64-bit Windows lays it out: length, pointer, inherit flag.
    System::Call '*(i 24, i 0, p r1, i 0, i 0) p .r6'
    System::Call 'kernel32::CreateDirectoryW(w "$INSTDIR", p r6) i .r0 ?e'
    Pop $2
    System::Free $6
    ${If} $0 = 0
      StrCpy $0 $2
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::LocalFree(p r1)'
FunctionEnd

Section "Cofrix"
  SetShellVarContext all
  SetRegView 64
  ; The access list replaces the folder's for everything in it: a folder that already holds
  ; anything but this installation is not taken over.
  ${DirState} "$INSTDIR" $0
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 = 1
  ${AndIf} $1 != $INSTDIR
    MessageBox MB_ICONSTOP|MB_OK "A pasta $INSTDIR já contém arquivos.$\r$\nEscolha uma pasta nova ou vazia para o Cofrix." /SD IDOK
    Abort
  ${EndIf}
  Call SecureInstallFolder
  ${If} $0 != 0
    MessageBox MB_ICONSTOP|MB_OK "Não foi possível restringir o acesso à pasta $INSTDIR (erro $0)." /SD IDOK
    Abort
  ${EndIf}
  SetOutPath "$INSTDIR"
  ; Written anew, so that each file has the folder's list: a file that is overwritten keeps
  ; its own, whoever made it.
  !insertmacro ForEachRuntimeFile RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  !insertmacro ForEachRuntimeFile InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; Made with its access list from the start, so that there is no moment in which another
  ; program could use it. A folder that stands there already is left as it is: the program
  ; checks it before every use and does not use one that fails.
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${WORK_ROOT_SECURITY}", i 1, *p .r0, p 0) i .r1'
  ${If} $1 != 0
    ; SECURITY_ATTRIBUTES: its length, padding, the descriptor, no inheritance, padding.
    System::Call '*(i 24, i 0, p r0, i 0, i 0) p .r2'
    System::Call 'kernel32::CreateDirectoryW(w "${WORK_ROOT}", p r2) i .r3'
    System::Free $2
    System::Call 'kernel32::LocalFree(p r0)'
  ${EndIf}

  ; The program takes the folder literally after a verb: no quotes there. The open action
  ; quotes it, so that a locked folder is unprotected (and then opened).
  !insertmacro WriteVerb "${PROTECT_VERB}" "Proteger com o Cofrix" '"$INSTDIR\Cofrix.exe" (P)%1'
  !insertmacro WriteVerb "${UNPROTECT_VERB}" "Desproteger com o Cofrix" '"$INSTDIR\Cofrix.exe" (D)%1'
  !insertmacro WriteVerb "${OPEN_VERB}" "Abrir com o Cofrix" '"$INSTDIR\Cofrix.exe" (A)"%1"'

  CreateShortCut "$SMPROGRAMS\Cofrix.lnk" "$INSTDIR\Cofrix.exe" "" "$INSTDIR\Cofrix.exe" 0 \
    SW_SHOWNORMAL "" "Escolher o ícone das pastas protegidas e alterar a senha"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Cofrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Cofrix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Deletes a key of ours only while its command still starts this installation's program,
; so a verb that another installation took over is left to it.
!macro RemoveVerb KEY
  ReadRegStr $0 HKCR "${KEY}\command" ""
  StrLen $1 '"$INSTDIR\Cofrix.exe"'
  StrCpy $2 $0 $1
  ${If} $2 == '"$INSTDIR\Cofrix.exe"'
    DeleteRegKey HKCR "${KEY}"
  ${EndIf}
!macroend

; Removes a key that the install may have created, only while it holds nothing at all.
!macro RemoveIfEmpty KEY
  DeleteRegKey /ifnosubkeys /ifnovalues HKCR "${KEY}"
!macroend

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  !insertmacro RemoveVerb "${PROTECT_VERB}"
  !insertmacro RemoveVerb "${UNPROTECT_VERB}"
  !insertmacro RemoveVerb "${OPEN_VERB}"

  ; The program points the protected folders' icon at one of its icon files; once those are
  ; gone the entry would point at nothing, so it goes too when it names one of them. The
  ; password and the icon choice stay for a later installation.
  ReadRegStr $0 HKCR "${LINK_CLASS}\DefaultIcon" ""
  ${If} $0 == '"$INSTDIR\icon2.ico"'
  ${OrIf} $0 == '"$INSTDIR\icon3.ico"'
  ${OrIf} $0 == '"$INSTDIR\icon4.ico"'
    DeleteRegValue HKCR "${LINK_CLASS}\DefaultIcon" ""
    !insertmacro RemoveIfEmpty "${LINK_CLASS}\DefaultIcon"
  ${EndIf}
  !insertmacro RemoveIfEmpty "${LINK_CLASS}\shell"
  !insertmacro RemoveIfEmpty "${LINK_CLASS}"
  !insertmacro RemoveIfEmpty "Directory\shell"
  !insertmacro RemoveIfEmpty "Directory"

  Delete "$SMPROGRAMS\Cofrix.lnk"
  !insertmacro ForEachRuntimeFile RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ; Only when empty: a work folder in use stays.
  RMDir "${WORK_ROOT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

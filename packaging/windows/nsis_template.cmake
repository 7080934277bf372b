# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's script: CPack's own NSIS template, made Italian and taught to wait for a
# running Solmira. Each change must find what it changes, so that a CMake whose template reads
# otherwise stops the build here instead of giving an installer that lacks it.
#   include(windows/nsis_template.cmake)   # sets SOLMIRA_NSIS_TEMPLATE_DIR
# SOLMIRA_RUNNING_MUTEX is the name of the mutex the program holds while it runs.

set(template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
if(NOT EXISTS ${template})
  message(FATAL_ERROR "CPack's NSIS template not found at ${template}")
endif()
file(READ ${template} text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})

# A literal change, or with REGEX a pattern's (a function: a macro would read the texts'
# backslashes as escapes).
function(solmira_nsis_change what from to)
  if("${ARGN}" STREQUAL "REGEX")
    string(REGEX REPLACE "${from}" "${to}" changed "${text}")
  else()
    string(REPLACE "${from}" "${to}" changed "${text}")
  endif()
  if(changed STREQUAL text)
    message(FATAL_ERROR "CPack's NSIS template: ${what} not found")
  endif()
  set(text "${changed}" PARENT_SCOPE)
endfunction()

# Italian only: the installer speaks the program's language whatever the system's.
solmira_nsis_change("the languages" "!insertmacro MUI_LANGUAGE \"English\"[^\n]*\n(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"\n)+"
  "!insertmacro MUI_LANGUAGE \"Italian\"\n" REGEX)

# The GPL is shown as information: it asks nothing of whoever only uses the program.
solmira_nsis_change("the licence page" "@CPACK_NSIS_LICENSE_PAGE@" [=[!define MUI_PAGE_HEADER_TEXT "Licenza"
  !define MUI_PAGE_HEADER_SUBTEXT "Solmira è software libero."
  !define MUI_LICENSEPAGE_TEXT_TOP "Premi 'PagGiù' per leggere il resto della licenza."
  !define MUI_LICENSEPAGE_TEXT_BOTTOM "Solmira si distribuisce con la licenza GNU GPL, versione 3 o successiva: per usarlo non c'è niente da accettare. La licenza dice a quali condizioni lo si può copiare, modificare e ridistribuire."
  !define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
  @CPACK_NSIS_LICENSE_PAGE@]=])

solmira_nsis_change("the finish page's command" "@CPACK_NSIS_INSTALLER_MUI_FINISHPAGE_RUN_CODE@"
  "@CPACK_NSIS_INSTALLER_MUI_FINISHPAGE_RUN_CODE@\n!define MUI_FINISHPAGE_RUN_TEXT \"Avvia Solmira\"")

solmira_nsis_change("the Start-menu uninstaller" "Uninstall.lnk" "Disinstalla Solmira.lnk")

solmira_nsis_change("the options page" "\"Install Options\" \"Choose options for installing @CPACK_NSIS_PACKAGE_NAME@\""
  "\"Opzioni\" \"Le opzioni per installare @CPACK_NSIS_PACKAGE_NAME@\"")
solmira_nsis_change("the question before uninstalling the old version"
  [=["@CPACK_NSIS_PACKAGE_NAME@ is already installed. $\n$\nDo you want to uninstall the old version before installing the new one?"]=]
  [=["@CPACK_NSIS_PACKAGE_NAME@ è già installato.$\n$\nDisinstallare la versione installata prima di installare la nuova?"]=])
solmira_nsis_change("the failed uninstallation" [=["Uninstall failed."]=]
  [=["La disinstallazione della versione installata non è riuscita."]=])

# Files in use cannot be replaced or removed: while Solmira runs the installer and the uninstaller
# ask for it to be closed, and, silent, end with status 3 before touching anything.
set(wait [=[
!macro solmira_running_name NAME
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${NAME}") p .r0'
  IntPtrCmp $0 0 +3
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $1 1
!macroend
!macro solmira_wait_for_program UN
Function ${UN}solmira_wait_for_program
  solmira_check:
    StrCpy $1 0
    !insertmacro solmira_running_name "<mutex>"
    !insertmacro solmira_running_name "Global\<mutex>"
    StrCmp $1 0 solmira_closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Solmira è aperto: chiuderlo e riprovare, oppure annullare per lasciare tutto com'è." /SD IDCANCEL IDRETRY solmira_check
    SetErrorLevel 3
    Quit
  solmira_closed:
FunctionEnd
!macroend
!insertmacro solmira_wait_for_program ""
!insertmacro solmira_wait_for_program "un."

Function .onInit
  Call solmira_wait_for_program
]=])
string(REPLACE "<mutex>" "${SOLMIRA_RUNNING_MUTEX}" wait "${wait}")
solmira_nsis_change("the installer's start" "\nFunction .onInit\n" "\n${wait}")
solmira_nsis_change("the uninstaller's start" "\nFunction un.onInit\n" "\nFunction un.onInit\n  Call un.solmira_wait_for_program\n")

set(SOLMIRA_NSIS_TEMPLATE_DIR ${CMAKE_CURRENT_BINARY_DIR}/nsis)
file(WRITE ${SOLMIRA_NSIS_TEMPLATE_DIR}/NSIS.template.in "${text}")

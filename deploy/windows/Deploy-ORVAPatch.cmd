@echo off
rem Deploy-ORVAPatch.cmd DATAFILE [LOGFOLDER]
rem
rem Brings the data file DATAFILE to Patch 0613, for a deployment tool that runs it as SYSTEM
rem (which has no user's DataPath setting, hence the path). It stands beside the release's x86\
rem and x64\ folders. It picks the program for the Access driver the PC has, asks --check
rem whether the file is patched already, runs the patch only when it is not, keeps the log in
rem %ProgramData%\ORVAPatch\ and copies it into LOGFOLDER (a share) when one is named.
rem Exit status: 0 patched or already patched; 1618 the data file is in use, try again later
rem (as an installer says while another installation runs); any other is the program's own.
rem Deploy-ORVAPatch.ps1 does the same, step for step.
setlocal EnableExtensions DisableDelayedExpansion
rem Taken before delayed expansion is on, so that a "!" in a path stays.
set "DATAFILE=%~1"
set "LOGFOLDER=%~2"
set "KIT=%~dp0"
rem The log folder without the backslashes it may end in.
:TrimLogFolder
if not defined LOGFOLDER goto LogFolderTrimmed
if not "%LOGFOLDER:~-1%"=="\" goto LogFolderTrimmed
set "LOGFOLDER=%LOGFOLDER:~0,-1%"
goto TrimLogFolder
:LogFolderTrimmed
setlocal EnableDelayedExpansion
if not defined DATAFILE (
    echo usage: Deploy-ORVAPatch.cmd DATAFILE [LOGFOLDER] 1>&2
    exit /b 64
)

rem The x86 program for a 32-bit Access driver (Windows' own "(*.mdb)", or a 32-bit Office's),
rem the x64 program where only a 64-bit one is installed; with none, the x86 program, which
rem tells which driver is missing. Both registry views are asked, whatever this cmd's bitness.
set "DRIVERS=HKLM\SOFTWARE\ODBC\ODBCINST.INI\ODBC Drivers"
set "BITS="
set "DRIVER=no Access driver found"
call :FindDriver 32 x86 "Microsoft Access Driver (*.mdb)"
call :FindDriver 32 x86 "Microsoft Access Driver (*.mdb, *.accdb)"
call :FindDriver 64 x64 "Microsoft Access Driver (*.mdb, *.accdb)"
call :FindDriver 64 x64 "Microsoft Access Driver (*.mdb)"
if not defined BITS set "BITS=x86"
set "PROGRAM=!KIT!!BITS!\ORVAPatch-0613.exe"
set "LOGNAME=ORVAPatch-0613-!COMPUTERNAME!.log"
set "LOGDIR=!ProgramData!\ORVAPatch"
set "LOG=!LOGDIR!\!LOGNAME!"
if not exist "!LOGDIR!\" mkdir "!LOGDIR!"
echo Deploy-ORVAPatch: program !PROGRAM! (!DRIVER!)
echo Deploy-ORVAPatch: data file !DATAFILE!
echo Deploy-ORVAPatch: log !LOG!

rem Read-only, and quick: 0 the file is at Patch 0613, 3 not yet; anything else ends the run.
"!PROGRAM!" --check --data-file "!DATAFILE!" /log "!LOG!"
set "CHECK=!ERRORLEVEL!"
echo Deploy-ORVAPatch: --check ended with !CHECK!
set "STATUS=!CHECK!"
set "MEANING=success: already at Patch 0613"
if "!CHECK!"=="3" (
    "!PROGRAM!" --unattended --data-file "!DATAFILE!" /log "!LOG!"
    set "STATUS=!ERRORLEVEL!"
    set "MEANING=success: patched"
    echo Deploy-ORVAPatch: the patch ended with !STATUS!
)

set "EXIT=!STATUS!"
if not "!STATUS!"=="0" set "MEANING=failed: see the log"
if "!STATUS!"=="75" (
    set "EXIT=1618"
    set "MEANING=retry later: the data file is in use"
)
rem The script's own record closes the run's records, in the log's grammar.
>>"!LOG!" echo deploy program=!BITS! check=!CHECK! status=!STATUS! exit=!EXIT!

if defined LOGFOLDER (
    copy /y "!LOG!" "!LOGFOLDER!\!LOGNAME!" >nul 2>&1
    if errorlevel 1 (
        echo Deploy-ORVAPatch: the log could not be copied to !LOGFOLDER!; it stays in !LOG!
    ) else (
        echo Deploy-ORVAPatch: log copied to !LOGFOLDER!\!LOGNAME!
    )
)
echo Deploy-ORVAPatch: program status !STATUS!, exit !EXIT! (!MEANING!)
exit /b !EXIT!

rem :FindDriver VIEW BITS "DRIVER": the first driver found sets BITS.
:FindDriver
if defined BITS exit /b 0
reg query "!DRIVERS!" /v "%~3" /reg:%1 >nul 2>&1
if errorlevel 1 exit /b 0
set "BITS=%2"
set "DRIVER=%~3, %1-bit"
exit /b 0

# Deploy-ORVAPatch.ps1 -DataFile DATAFILE [-LogFolder LOGFOLDER]
#
# Brings the data file DATAFILE to Patch 0613, for a deployment tool that runs it as SYSTEM
# (which has no user's DataPath setting, hence the path). It stands beside the release's x86\
# and x64\ folders. It picks the program for the Access driver the PC has, asks --check
# whether the file is patched already, runs the patch only when it is not, keeps the log in
# $env:ProgramData\ORVAPatch\ and copies it into LOGFOLDER (a share) when one is named.
# Exit status: 0 patched or already patched; 1618 the data file is in use, try again later
# (as an installer says while another installation runs); any other is the program's own.
# Deploy-ORVAPatch.cmd does the same, step for step.
param(
    [string]$DataFile = "",
    [string]$LogFolder = ""
)
$Kit = $PSScriptRoot
if ($DataFile -eq "") {
    [Console]::Error.WriteLine("usage: Deploy-ORVAPatch.ps1 -DataFile DATAFILE [-LogFolder LOGFOLDER]")
    exit 64
}
# The log folder without the backslashes it may end in.
$LogFolder = $LogFolder.TrimEnd("\")

# The x86 program for a 32-bit Access driver (Windows' own "(*.mdb)", or a 32-bit Office's),
# the x64 program where only a 64-bit one is installed; with none, the x86 program, which
# tells which driver is missing. Both registry views are asked, whatever this shell's bitness.
$Drivers = "HKLM\SOFTWARE\ODBC\ODBCINST.INI\ODBC Drivers"
$Bits = ""
$Driver = "no Access driver found"
function Find-Driver([string]$View, [string]$ProgramBits, [string]$Name) {
    if ($script:Bits -ne "") { return }
    & reg.exe query $Drivers /v $Name "/reg:$View" *> $null
    if ($LASTEXITCODE -ne 0) { return }
    $script:Bits = $ProgramBits
    $script:Driver = "$Name, $View-bit"
}
Find-Driver 32 x86 "Microsoft Access Driver (*.mdb)"
Find-Driver 32 x86 "Microsoft Access Driver (*.mdb, *.accdb)"
Find-Driver 64 x64 "Microsoft Access Driver (*.mdb, *.accdb)"
Find-Driver 64 x64 "Microsoft Access Driver (*.mdb)"
if ($Bits -eq "") { $Bits = "x86" }
$Program = Join-Path $Kit "$Bits\ORVAPatch-0613.exe"
$LogName = "ORVAPatch-0613-$env:COMPUTERNAME.log"
$LogDir = Join-Path $env:ProgramData "ORVAPatch"
$Log = Join-Path $LogDir $LogName
if (-not (Test-Path -LiteralPath $LogDir -PathType Container)) { New-Item -ItemType Directory -Path $LogDir | Out-Null }
Write-Output "Deploy-ORVAPatch: program $Program ($Driver)"
Write-Output "Deploy-ORVAPatch: data file $DataFile"
Write-Output "Deploy-ORVAPatch: log $Log"

# Read-only, and quick: 0 the file is at Patch 0613, 3 not yet; anything else ends the run.
# (A windowed program is waited for only when its output goes down a pipe.)
& $Program --check --data-file $DataFile /log $Log | Write-Output
$Check = $LASTEXITCODE
Write-Output "Deploy-ORVAPatch: --check ended with $Check"
$Status = $Check
$Meaning = "success: already at Patch 0613"
if ($Check -eq 3) {
    & $Program --unattended --data-file $DataFile /log $Log | Write-Output
    $Status = $LASTEXITCODE
    $Meaning = "success: patched"
    Write-Output "Deploy-ORVAPatch: the patch ended with $Status"
}

$Exit = $Status
if ($Status -ne 0) { $Meaning = "failed: see the log" }
if ($Status -eq 75) {
    $Exit = 1618
    $Meaning = "retry later: the data file is in use"
}
# The script's own record closes the run's records, in the log's grammar.
Add-Content -LiteralPath $Log -Value "deploy program=$Bits check=$Check status=$Status exit=$Exit" -Encoding ASCII

if ($LogFolder -ne "") {
    try {
        Copy-Item -LiteralPath $Log -Destination (Join-Path $LogFolder $LogName) -Force -ErrorAction Stop
        Write-Output "Deploy-ORVAPatch: log copied to $(Join-Path $LogFolder $LogName)"
    } catch {
        Write-Output "Deploy-ORVAPatch: the log could not be copied to $LogFolder; it stays in $Log"
    }
}
Write-Output "Deploy-ORVAPatch: program status $Status, exit $Exit ($Meaning)"
exit $Exit

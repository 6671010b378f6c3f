@echo off
rem Sample batch file
setlocal enabledelayedexpansion
set count=0
set "name=Taldrix editor"

for %%f in (*.txt) do (
    set /a count+=1
    echo Found "%%~nxf" !count!
)

if exist "%~dp0data" (
    call :report %count% & rem trailing comment
) else (
    echo No data 1>&2
)
if /i "%1"=="-v" echo verbose
goto :eof

:report
:: subroutine
echo %1 files > out.log
exit /b 0

:unclosed
if 1==1 (
  echo "open string

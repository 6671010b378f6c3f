// include-rules: refused
Q_MOC_INCLUDE("editor/ecSyntMemo.h")

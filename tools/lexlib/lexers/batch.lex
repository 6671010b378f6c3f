object LexBatch: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Comment'
      Font.Color = clGreen
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Color = clBlue
    end
    item
      DisplayName = 'Number'
      Font.Color = clTeal
    end
    item
      DisplayName = 'Keyword'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Color = clMaroon
    end
    item
      DisplayName = 'Identifier'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Variable'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Command'
      Font.Color = clTeal
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Label'
      Font.Color = clMaroon
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Bracket match'
      Font.Color = clNone
      Font.Style = [fsBold]
      BgColor = clSkyBlue
    end
    item
      DisplayName = 'Marked block'
      Font.Color = clHighlightText
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Color = clBlack
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      BgColor = clCream
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Color = clGray
      FormatType = ftColor
      BorderTypeLeft = blSolid
      BorderColorLeft = clGray
      BorderTypeTop = blSolid
      BorderColorTop = clGray
      BorderTypeRight = blSolid
      BorderColorRight = clGray
      BorderTypeBottom = blSolid
      BorderColorBottom = clGray
    end>
  TokenRules = <
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(?<=^[\x20\t@]*)rem(?![\w\-])[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment after command'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(?<=&[\x20\t]*)rem(?![\w\-])[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment colons'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(?<=^[\x20\t]*)::[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'label'
      StyleName = 'Label'
      TokenType = 11
      Expression = '(?<=^[\x20\t]*):[^\s:+&|<>][^\s&|<>]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"[^"\r\n]*"?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      TokenType = 12
      Expression =
        '%%~?[a-z$:]*[a-z] | %~[a-z$:]*[0-9*] | %[0-9*] | %[^%\s]+% |' +
        ' ![^!\s]+!'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'redirection'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\d>>?(&\d)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d+(?![\w])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '[a-z_][\w\-.]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\d?>>?(&\d)? | <<? | \|\|? | &&? | == | [@()=^,;]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StyleName = 'Default'
      TokenType = 0
      Expression = '[^\s\w"%!@()=^,;&|<>]+'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Keywords'
      StyleName = 'Keyword'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'aux'
            'call'
            'cmdextversion'
            'con'
            'defined'
            'disabledelayedexpansion'
            'disableextensions'
            'do'
            'else'
            'enabledelayedexpansion'
            'enableextensions'
            'endlocal'
            'equ'
            'errorlevel'
            'exist'
            'exit'
            'for'
            'geq'
            'goto'
            'gtr'
            'if'
            'in'
            'leq'
            'lss'
            'neq'
            'not'
            'nul'
            'off'
            'on'
            'prn'
            'setlocal'
            'shift')
          TokenTypes = 4
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Commands'
      StyleName = 'Command'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'assoc'
            'attrib'
            'break'
            'cd'
            'chdir'
            'choice'
            'cls'
            'cmd'
            'color'
            'comp'
            'copy'
            'date'
            'del'
            'dir'
            'echo'
            'erase'
            'fc'
            'find'
            'findstr'
            'ftype'
            'icacls'
            'label'
            'md'
            'mkdir'
            'mklink'
            'more'
            'move'
            'net'
            'path'
            'pause'
            'ping'
            'popd'
            'powershell'
            'prompt'
            'pushd'
            'rd'
            'reg'
            'ren'
            'rename'
            'rmdir'
            'robocopy'
            'sc'
            'set'
            'sort'
            'start'
            'subst'
            'taskkill'
            'tasklist'
            'time'
            'timeout'
            'title'
            'tree'
            'type'
            'ver'
            'verify'
            'vol'
            'where'
            'wmic'
            'xcopy')
          TokenTypes = 4
          IgnoreCase = True
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Label'
      ConditionList = <
        item
          TokenTypes = 2048
        end>
      EndOfTextClose = True
      NameFmt = '%s0'
      HighlightPos = cpAny
      CollapseFmt = '%s0 ...'
      SelfClose = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end>
      BlockEnd = 'Parentheses end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '(...)'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'header'
      Description = 'script header'
      Code.Strings = (
        '@echo off'
        'setlocal'
        '|'
        'endlocal')
    end
    item
      Name = 'if'
      Description = 'conditional block'
      Code.Strings = (
        'if | ('
        ')')
    end
    item
      Name = 'ifelse'
      Description = 'conditional with alternative'
      Code.Strings = (
        'if | ('
        ') else ('
        ')')
    end
    item
      Name = 'for'
      Description = 'loop over files'
      Code.Strings = (
        'for %%f in (|) do ('
        ')')
    end
    item
      Name = 'sub'
      Description = 'subroutine'
      Code.Strings = (
        ':|'
        'goto :eof')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '@echo off'
    'rem Sample batch file'
    'setlocal enabledelayedexpansion'
    'set count=0'
    ''
    'for %%f in (*.txt) do ('
    '    set /a count+=1'
    '    echo Found "%%~nxf" !count!'
    ')'
    ''
    'if exist "%~dp0data" ('
    '    call :report %count%'
    ') else ('
    '    echo No data 1>&2'
    ')'
    'goto :eof'
    ''
    ':report'
    ':: subroutine'
    'echo %1 files'
    'exit /b 0')
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Identifier'
    'Symbol'
    'String'
    'Integer const'
    'Float const'
    'Hex const'
    'Char const'
    'Preprocessor'
    'Keyword'
    'Label'
    'Variable')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'bat cmd'
  LexerName = 'Scripts::Batch'
  Notes.Strings = (
    'Keywords and commands are found among identifiers without letter case.'
    'A label at the start of a line opens a section that folds up to the next label'
    'and appears in the tree; parenthesised blocks fold too.')
  LineComment = 'rem '
  Charset = DEFAULT_CHARSET
end

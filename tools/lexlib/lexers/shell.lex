object LexShell: TLibSyntAnalyzer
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
      DisplayName = 'Builtin'
      Font.Color = clTeal
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Here document'
      Font.Color = clBlue
      BgColor = 16053492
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
      DisplayName = 'here-document'
      StyleName = 'Here document'
      TokenType = 4
      Expression = '<<-?[\x20\t]*(["'#39'])([a-z_][\w\-]*)\1(?s).*?(^\t*\2$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'here-document 2'
      StyleName = 'Here document'
      TokenType = 4
      Expression = '<<-?[\x20\t]*\\?([a-z_][\w\-]*)(?![\w\-])(?s).*?(^\t*\1$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(?<![^\s;&|(){}<>])\#[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'escape'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\\[\s\S]?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression =
        '\$'#39'[^'#39'\\]*(\\[\s\S][^'#39'\\]*)*'#39'? | \$?\"[^\"\\]*(\\[\s\S][^\"\' +
        '\]*)*\"? | '#39'[^'#39']*'#39'? | `[^`\\]*(\\[\s\S][^`\\]*)*`?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      TokenType = 11
      Expression = '\$\{[^}\r\n]*\}? | \$[a-z_]\w* | \$[0-9\#?$!@*\-]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'assignment'
      StyleName = 'Variable'
      TokenType = 11
      Expression = '[a-z_]\w*(?=\+?=)'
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
      Expression = '[a-z_]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression =
        '\$\( | ;;& | ;& | ;; | && | \|\| | >> | <<< | << | >& | &>>?' +
        ' | <& | >\| | \[\[ | \]\] | [<>|&;()\[\]{}=!]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StyleName = 'Default'
      TokenType = 0
      Expression = '[^\s\w$"'#39'`;&|<>()\[\]{}=!\\]+ | \w+'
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
            'case'
            'coproc'
            'do'
            'done'
            'elif'
            'else'
            'esac'
            'fi'
            'for'
            'function'
            'if'
            'in'
            'select'
            'then'
            'time'
            'until'
            'while')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Builtins'
      StyleName = 'Builtin'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'alias'
            'autoload'
            'bg'
            'bind'
            'bindkey'
            'break'
            'builtin'
            'caller'
            'cd'
            'command'
            'compgen'
            'complete'
            'compopt'
            'continue'
            'declare'
            'dirs'
            'disown'
            'echo'
            'emulate'
            'enable'
            'eval'
            'exec'
            'exit'
            'export'
            'false'
            'fc'
            'fg'
            'getopts'
            'hash'
            'help'
            'history'
            'jobs'
            'kill'
            'let'
            'local'
            'logout'
            'mapfile'
            'popd'
            'print'
            'printf'
            'pushd'
            'pwd'
            'read'
            'readarray'
            'readonly'
            'return'
            'set'
            'setopt'
            'shift'
            'shopt'
            'source'
            'suspend'
            'test'
            'times'
            'trap'
            'true'
            'type'
            'typeset'
            'ulimit'
            'umask'
            'unalias'
            'unset'
            'unsetopt'
            'wait'
            'zmodload')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Function'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = 3
      BlockOffset = 3
      BlockEnd = 'Brace end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s3() {...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Function keyword'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'function')
          TokenTypes = 1024
        end>
      IdentIndex = 1
      BlockOffset = 2
      BlockEnd = 'Brace end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = 'function %s1 {...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brace'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end>
      BlockEnd = 'Brace end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brace end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'If'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'if')
          TokenTypes = 1024
        end>
      BlockEnd = 'Fi'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Fi'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'fi')
          TokenTypes = 1024
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Case'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'case')
          TokenTypes = 1024
        end>
      BlockEnd = 'Esac'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Esac'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'esac')
          TokenTypes = 1024
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Loop'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'do')
          TokenTypes = 1024
        end>
      BlockEnd = 'Done'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = 'do ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Done'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'done')
          TokenTypes = 1024
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Here-document'
      ConditionList = <
        item
          TagList.Strings = (
            '<<')
          CondType = tcMask
          TokenTypes = 16
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      NoEndRule = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '('
            '$(')
          TokenTypes = 8
        end>
      BlockEnd = 'Parentheses end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      CollapseFmt = '(...)'
      IgnoreAsParent = True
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
    end
    item
      DisplayName = 'Test brackets'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[[')
          TokenTypes = 8
        end>
      BlockEnd = 'Test brackets end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Test brackets end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']]')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'shebang'
      Description = 'script header'
      Code.Strings = (
        '#!/bin/bash'
        'set -euo pipefail'
        '|')
    end
    item
      Name = 'if'
      Description = 'conditional'
      Code.Strings = (
        'if [ | ]; then'
        'fi')
    end
    item
      Name = 'ifelse'
      Description = 'conditional with alternative'
      Code.Strings = (
        'if [ | ]; then'
        'else'
        'fi')
    end
    item
      Name = 'for'
      Description = 'loop over words'
      Code.Strings = (
        'for item in |; do'
        'done')
    end
    item
      Name = 'while'
      Description = 'loop with condition'
      Code.Strings = (
        'while |; do'
        'done')
    end
    item
      Name = 'case'
      Description = 'multi-way branch'
      Code.Strings = (
        'case "$|" in'
        '    *)'
        '        ;;'
        'esac')
    end
    item
      Name = 'func'
      Description = 'function'
      Code.Strings = (
        '|() {'
        '}')
    end
    item
      Name = 'heredoc'
      Description = 'here-document'
      Code.Strings = (
        'cat <<EOF'
        '|'
        'EOF')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '#!/bin/bash'
    '# Sample shell script'
    'readonly name="world"'
    'count=${#name}'
    ''
    'greet() {'
    '    local who=$1'
    '    echo "Hello, ${who}!" >&2'
    '}'
    ''
    'for f in *.txt; do'
    '    if [[ -f $f && $count -gt 3 ]]; then'
    '        printf '#39'%s\n'#39' "$f"'
    '    fi'
    'done'
    ''
    'cat <<EOF'
    'Today is $(date)'
    'EOF')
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
    'Variable')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'sh bash zsh ksh'
  LexerName = 'Scripts::Shell'
  Notes.Strings = (
    'Keywords and builtins are found among identifiers (keywords get token type 10).'
    'A here-document is one token from "<<WORD" to the line holding WORD alone (or the'
    'text end): the rest of the opening line belongs to it.'
    'A "#" starts a comment only where a word may start, so $# and a#b are not comments.'
    'Quoted strings may span lines; an unterminated one runs to the text end.')
  LineComment = '#'
  Charset = DEFAULT_CHARSET
end

object LexCSharp: TLibSyntAnalyzer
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
      DisplayName = 'Preprocessor'
      Font.Color = clPurple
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
      DisplayName = 'comment block'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*(?s).*?(\*/|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '//[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'preprocessor'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '(?<=^[\t\x20]*)\#[\t\x20]*[a-z]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression =
        '\$*("{3,})(?s).*?(\1|\Z) | (\$@|@\$|@)"([^"]|"")*"? | \$?"[^' +
        '"\\\r\n]*(\\.[^"\\\r\n]*)*"?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'char'
      StyleName = 'String'
      TokenType = 8
      Expression = #39'[^'#39'\\\r\n]*(\\.[^'#39'\\\r\n]*)*'#39'?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x[\h_]*(ul|lu|u|l)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'binary number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '0b[01_]*(ul|lu|u|l)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression =
        '(\d[\d_]*\.\d[\d_]*|\.\d[\d_]*)(e[-+]?\d[\d_]*)?[fdm]? | \d[' +
        '\d_]*(e[-+]?\d[\d_]*[fdm]?|[fdm])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d[\d_]*(ul|lu|u|l)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '@?[a-z_]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'delimiter'
      StyleName = 'Symbol'
      TokenType = 11
      Expression = '[{};]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'parenthesis'
      StyleName = 'Symbol'
      TokenType = 12
      Expression = '[()]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression =
        '=>|->|::|\?\?=?|\?\.|\+\+|--|<<=?|>>>?=?|[<>!=]=|&&|\|\||\.\.' +
        '|[-+*/%&|^]=? | [~!=<>?:,.\[\]]'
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
            'abstract'
            'and'
            'as'
            'async'
            'await'
            'base'
            'bool'
            'break'
            'byte'
            'case'
            'catch'
            'char'
            'checked'
            'class'
            'const'
            'continue'
            'decimal'
            'default'
            'delegate'
            'do'
            'double'
            'dynamic'
            'else'
            'enum'
            'event'
            'explicit'
            'extern'
            'false'
            'finally'
            'fixed'
            'float'
            'for'
            'foreach'
            'get'
            'global'
            'goto'
            'if'
            'implicit'
            'in'
            'init'
            'int'
            'interface'
            'internal'
            'is'
            'lock'
            'long'
            'nameof'
            'namespace'
            'new'
            'nint'
            'not'
            'nuint'
            'null'
            'object'
            'operator'
            'or'
            'out'
            'override'
            'params'
            'partial'
            'private'
            'protected'
            'public'
            'readonly'
            'record'
            'ref'
            'required'
            'return'
            'sbyte'
            'sealed'
            'set'
            'short'
            'sizeof'
            'stackalloc'
            'static'
            'string'
            'struct'
            'switch'
            'this'
            'throw'
            'true'
            'try'
            'typeof'
            'uint'
            'ulong'
            'unchecked'
            'unsafe'
            'ushort'
            'using'
            'var'
            'virtual'
            'void'
            'volatile'
            'when'
            'where'
            'while'
            'with'
            'yield')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Constraint'
      StyleName = 'Keyword'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'class'
            'struct')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            ':'
            ',')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      TokenType = 13
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '\#[\t\x20]*region')
          CondType = tcMask
          TokenTypes = 512
        end>
      IdentIndex = -1
      BlockEnd = 'Region end'
      HighlightPos = cpAny
      CollapseFmt = '%sz0'
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Region end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\#[\t\x20]*endregion')
          CondType = tcMask
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Conditional'
      ConditionList = <
        item
          TagList.Strings = (
            '\#[\t\x20]*if')
          CondType = tcMask
          TokenTypes = 512
        end>
      BlockEnd = 'Conditional end'
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Conditional end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\#[\t\x20]*endif')
          CondType = tcMask
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Class'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 13324
        end
        item
          TagList.Strings = (
            'class'
            'enum'
            'interface'
            'namespace'
            'record'
            'struct')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            '.')
          CondType = tcNotEqual
        end>
      IdentIndex = -2
      BlockOffset = -1
      BlockEnd = 'Block end'
      NameFmt = '%s-1~s[{]1~6'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s-1~s[{]1~6 {...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Function'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 9228
        end
        item
          TagList.Strings = (
            ')')
          TokenTypes = 4096
        end
        item
          CondType = tcSkip
          TokenTypes = 2046
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 4096
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            ','
            '.'
            'new'
            '=>'
            ':'
            '?.')
          CondType = tcNotEqual
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Block end'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s-1~s[{]~12...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Block'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 2048
        end>
      BlockEnd = 'Block end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Block end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 2048
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Parentheses'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 4096
        end>
      BlockEnd = 'Parentheses end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Parentheses end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 4096
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brackets'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Brackets end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Brackets end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Comment block'
      ConditionList = <
        item
          TagList.Strings = (
            '/\*.*\r?\n')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '/* ... */'
      NoEndRule = True
      IgnoreAsParent = True
    end>
  CodeTemplates = <
    item
      Name = 'main'
      Description = 'program entry point'
      Code.Strings = (
        'static void Main(string[] args)'
        '{'
        '    |'
        '}')
    end
    item
      Name = 'for'
      Description = 'counting loop'
      Code.Strings = (
        'for (int i = 0; i < |; i++)'
        '{'
        '}')
    end
    item
      Name = 'foreach'
      Description = 'loop over a collection'
      Code.Strings = (
        'foreach (var item in |)'
        '{'
        '}')
    end
    item
      Name = 'if'
      Description = 'conditional block'
      Code.Strings = (
        'if (|)'
        '{'
        '}')
    end
    item
      Name = 'try'
      Description = 'exception handler'
      Code.Strings = (
        'try'
        '{'
        '    |'
        '}'
        'catch (Exception e)'
        '{'
        '}')
    end
    item
      Name = 'prop'
      Description = 'auto property'
      Code.Strings = (
        'public | Name { get; set; }')
    end
    item
      Name = 'region'
      Description = 'folding region'
      Code.Strings = (
        '#region |'
        '#endregion')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '// Sample C# source'
    'using System;'
    ''
    'namespace Demo'
    '{'
    '    #region Types'
    '    public class Point'
    '    {'
    '        private readonly int x = 0x1F, y = 1_000;'
    ''
    '        public double Scale(double f)'
    '        {'
    '            char c = '#39'\n'#39';'
    '            string s = $"{x} and {y}", p = @"C:\temp";'
    '            return (x + y) * f + 1.5e3;'
    '        }'
    '    }'
    '    #endregion'
    '}')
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
    'Delimiter'
    'Parenthesis'
    'Constraint')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'cs'
  LexerName = 'Programming::C#'
  Notes.Strings = (
    'Keywords are found among identifiers and get token type 10; braces and the'
    'semicolon have a type of their own (11), so the method rule crosses parameter'
    'lists but never a statement or a block. Class-like declarations are tried first.'
    'Verbatim and raw strings may span lines and end at the text end when unterminated;'
    'regular and interpolated strings end at the line end.')
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end

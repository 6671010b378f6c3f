object LexJava: TLibSyntAnalyzer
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
      DisplayName = 'Annotation'
      Font.Color = clOlive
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
      DisplayName = 'comment doc'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*\*(?s).*?(\*/|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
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
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"""(?s).*?("""|\Z) | "[^"\\\r\n]*(\\.[^"\\\r\n]*)*"?'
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
      Expression = '0x[\h_]*(\.[\h_]*)?(p[-+]?\d+)?[lfd]?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'binary number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '0b[01_]*l?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression =
        '(\d[\d_]*\.[\d_]*|\.\d[\d_]*)(e[-+]?\d[\d_]*)?[fd]? | \d[\d_' +
        ']*(e[-+]?\d[\d_]*[fd]?|[fd])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d[\d_]*l?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'annotation'
      StyleName = 'Annotation'
      TokenType = 9
      Expression = '@\s*[a-z_$][\w$]*(\.[a-z_$][\w$]*)*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '[a-z_$][\w$]*'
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
        '>>>=?|->|::|\+\+|--|<<=?|>>=?|[<>!=]=|&&|\|\||\.\.\.|[-+*/%&' +
        '|^]=? | [~!=<>?:,.\[\]@]'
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
            'assert'
            'boolean'
            'break'
            'byte'
            'case'
            'catch'
            'char'
            'class'
            'const'
            'continue'
            'default'
            'do'
            'double'
            'else'
            'enum'
            'extends'
            'false'
            'final'
            'finally'
            'float'
            'for'
            'goto'
            'if'
            'implements'
            'import'
            'instanceof'
            'int'
            'interface'
            'long'
            'native'
            'new'
            'null'
            'package'
            'permits'
            'private'
            'protected'
            'public'
            'record'
            'return'
            'sealed'
            'short'
            'static'
            'strictfp'
            'super'
            'switch'
            'synchronized'
            'this'
            'throw'
            'throws'
            'true'
            'try'
            'var'
            'void'
            'volatile'
            'when'
            'while'
            'yield')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '//\s*(<editor-fold|\#?region)\b')
          CondType = tcMask
          TokenTypes = 2
        end>
      BlockEnd = 'Region end'
      HighlightPos = cpAny
      CollapseFmt = '%s0'
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Region end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '//\s*(</editor-fold|\#?endregion)\b')
          CondType = tcMask
          TokenTypes = 2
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
          TokenTypes = 5132
        end
        item
          TagList.Strings = (
            'class'
            'enum'
            'interface'
            'record')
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
          TokenTypes = 1036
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
            '->'
            ':'
            '::')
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
      BlockType = btRangeStart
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
        'public static void main(String[] args) {'
        '    |'
        '}')
    end
    item
      Name = 'for'
      Description = 'counting loop'
      Code.Strings = (
        'for (int i = 0; i < |; i++) {'
        '}')
    end
    item
      Name = 'foreach'
      Description = 'loop over a collection'
      Code.Strings = (
        'for (var item : |) {'
        '}')
    end
    item
      Name = 'if'
      Description = 'conditional block'
      Code.Strings = (
        'if (|) {'
        '}')
    end
    item
      Name = 'try'
      Description = 'exception handler'
      Code.Strings = (
        'try {'
        '    |'
        '} catch (Exception e) {'
        '}')
    end
    item
      Name = 'class'
      Description = 'class declaration'
      Code.Strings = (
        'public class | {'
        '}')
    end
    item
      Name = 'sout'
      Description = 'print a line'
      Code.Strings = (
        'System.out.println(|);')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '/** Sample Java source */'
    'package demo;'
    ''
    '@SuppressWarnings("unused")'
    'public class Point implements Comparable<Point> {'
    '    private final int x = 0x1F, y = 1_000;'
    ''
    '    public double scale(double f) throws Exception {'
    '        char c = '#39'\n'#39';'
    '        // line comment'
    '        return (x + y) * f + 1.5e3d;'
    '    }'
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
    'Parenthesis')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'java'
  LexerName = 'Programming::Java'
  Notes.Strings = (
    'Keywords are found among identifiers and get token type 10; braces and the'
    'semicolon have a type of their own (11), so the method rule crosses parameter'
    'lists and throws clauses but never a statement or a block.'
    'Annotations have the preprocessor type (9). Text blocks run to their closing'
    'triple quote or the end of the text; other strings end at the line end.')
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end

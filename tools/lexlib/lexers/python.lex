object LexPython: TLibSyntAnalyzer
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
      DisplayName = 'Decorator'
      Font.Color = clOlive
    end
    item
      DisplayName = 'Builtin'
      Font.Color = clTeal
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
      Expression = '\#[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression =
        '(rb|br|rf|fr|[rbuf])?('#39#39#39'(?s).*?('#39#39#39'|\Z) | """(?s).*?("""|\Z' +
        ') | '#39'[^'#39'\\\r\n]*(\\(\r\n|[\s\S])[^'#39'\\\r\n]*)*'#39'? | "[^"\\\r\n' +
        ']*(\\(\r\n|[\s\S])[^"\\\r\n]*)*"?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'line start'
      StyleName = 'Default'
      TokenType = 12
      Expression = '(\r\n|\n|\r)(?=[^\s\#])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'indented line start'
      StyleName = 'Default'
      TokenType = 13
      Expression = '(\r\n|\n|\r)(\x20{4}|\t)(?=[^\s\#])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'decorator'
      StyleName = 'Decorator'
      TokenType = 9
      Expression = '(?<=^[\t\x20]*)@\s*[a-z_][\w.]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x[\h_]+ | 0o[0-7_]+ | 0b[01_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression =
        '(\d[\d_]*\.[\d_]* | \.\d[\d_]*)(e[-+]?\d[\d_]*)?j? | \d[\d_]' +
        '*(e[-+]?\d[\d_]*j?|j)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d[\d_]*'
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
        '->|:=|\.\.\.|\*\*=?|//=?|<<=?|>>=?|[<>!=]=|[-+*/%&|^@]= | [-' +
        '+*/%&|^@~<>()\[\]{}:;,.=]'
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
            'False'
            'None'
            'True'
            'and'
            'as'
            'assert'
            'async'
            'await'
            'break'
            'class'
            'continue'
            'def'
            'del'
            'elif'
            'else'
            'except'
            'finally'
            'for'
            'from'
            'global'
            'if'
            'import'
            'in'
            'is'
            'lambda'
            'nonlocal'
            'not'
            'or'
            'pass'
            'raise'
            'return'
            'try'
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
      DisplayName = 'Builtins'
      StyleName = 'Builtin'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'AttributeError'
            'Ellipsis'
            'Exception'
            'ImportError'
            'IndexError'
            'KeyError'
            'NotImplemented'
            'NotImplementedError'
            'OSError'
            'RuntimeError'
            'StopIteration'
            'TypeError'
            'ValueError'
            '__import__'
            'abs'
            'aiter'
            'all'
            'anext'
            'any'
            'ascii'
            'bin'
            'bool'
            'breakpoint'
            'bytearray'
            'bytes'
            'callable'
            'chr'
            'classmethod'
            'cls'
            'compile'
            'complex'
            'delattr'
            'dict'
            'dir'
            'divmod'
            'enumerate'
            'eval'
            'exec'
            'filter'
            'float'
            'format'
            'frozenset'
            'getattr'
            'globals'
            'hasattr'
            'hash'
            'help'
            'hex'
            'id'
            'input'
            'int'
            'isinstance'
            'issubclass'
            'iter'
            'len'
            'list'
            'locals'
            'map'
            'max'
            'memoryview'
            'min'
            'next'
            'object'
            'oct'
            'open'
            'ord'
            'pow'
            'print'
            'property'
            'range'
            'repr'
            'reversed'
            'round'
            'self'
            'set'
            'setattr'
            'slice'
            'sorted'
            'staticmethod'
            'str'
            'sum'
            'super'
            'tuple'
            'type'
            'vars'
            'zip')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = -1
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Inner end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 12288
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Top end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Definition'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'class'
            'def')
          TokenTypes = 1024
        end
        item
          CondType = tcNotEqual
          TokenTypes = 4294963199
        end>
      IdentIndex = -2
      BlockOffset = -1
      BlockEnd = 'Top end'
      EndOfTextClose = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%sz-1'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Async definition'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'def')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            'async')
          TokenTypes = 1024
        end
        item
          CondType = tcNotEqual
          TokenTypes = 4294963199
        end>
      IdentIndex = -3
      BlockOffset = -1
      BlockEnd = 'Top end'
      EndOfTextClose = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%sz-1'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Compound'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'case'
            'elif'
            'else'
            'except'
            'finally'
            'for'
            'if'
            'match'
            'try'
            'while'
            'with')
          TokenTypes = 1028
        end
        item
          CondType = tcNotEqual
          TokenTypes = 4294963199
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Top end'
      EndOfTextClose = True
      DisplayInTree = False
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz-1'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Method'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'class'
            'def')
          TokenTypes = 1024
        end
        item
          TokenTypes = 8192
        end>
      IdentIndex = -2
      BlockOffset = -1
      BlockEnd = 'Inner end'
      EndOfTextClose = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%sz-1'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Async method'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'def')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            'async')
          TokenTypes = 1024
        end
        item
          TokenTypes = 8192
        end>
      IdentIndex = -3
      BlockOffset = -1
      BlockEnd = 'Inner end'
      EndOfTextClose = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%sz-1'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Inner compound'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'case'
            'elif'
            'else'
            'except'
            'finally'
            'for'
            'if'
            'match'
            'try'
            'while'
            'with')
          TokenTypes = 1028
        end
        item
          TokenTypes = 8192
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Inner end'
      EndOfTextClose = True
      DisplayInTree = False
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz-1'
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
          TokenTypes = 8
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
      DisplayName = 'Braces'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end>
      BlockEnd = 'Braces end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Braces end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'def'
      Description = 'function'
      Code.Strings = (
        'def |():'
        '    pass')
    end
    item
      Name = 'class'
      Description = 'class'
      Code.Strings = (
        'class |:'
        '    def __init__(self):'
        '        pass')
    end
    item
      Name = 'ifmain'
      Description = 'script entry point'
      Code.Strings = (
        'if __name__ == '#39'__main__'#39':'
        '    |')
    end
    item
      Name = 'for'
      Description = 'loop over items'
      Code.Strings = (
        'for item in |:'
        '    pass')
    end
    item
      Name = 'try'
      Description = 'exception handler'
      Code.Strings = (
        'try:'
        '    |'
        'except Exception as e:'
        '    raise')
    end
    item
      Name = 'with'
      Description = 'context manager'
      Code.Strings = (
        'with open(|) as f:'
        '    pass')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '# Sample Python source'
    'import math'
    ''
    '@dataclass'
    'class Point:'
    '    x: int = 0x1F'
    '    y: float = 1.5e3'
    ''
    '    def scale(self, f=2):'
    '        """Scaled copy."""'
    '        s = r'#39'\d+'#39' + f'#39'{self.x}\n'#39
    '        return Point(self.x * f, self.y * f)'
    ''
    'if __name__ == '#39'__main__'#39':'
    '    print(Point().scale())')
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
    'Line start'
    'Indented line start')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'py pyw'
  LexerName = 'Programming::Python'
  ParseEndOfLine = True
  Notes.Strings = (
    'Python has no block brackets: line breaks are parsed, and the one before a line that'
    'starts at the margin (token type 12) or four blanks or a tab in (type 13) ends the'
    'ranges opened at that indentation or deeper; def, class and compound statements'
    'open them. Deeper levels do not fold, so code indented by two blanks folds at the'
    'margin only. Comment lines and blank lines end nothing.'
    'Triple-quoted strings end at the text end when unterminated, other strings at the'
    'line end (a backslash continues them).')
  LineComment = '#'
  Charset = DEFAULT_CHARSET
end

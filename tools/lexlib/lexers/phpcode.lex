object LexPHPCode: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Comment'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGreen
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 1381795
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Number'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 5801481
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Keyword'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Identifier'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Preprocessor'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clOlive
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Variable'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 8392704
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'PHP delimiter'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Brackets highlight'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 16771276
      FormatType = ftColor
    end
    item
      DisplayName = 'Marked block'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clHighlightText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 16775408
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGray
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 15790320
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
      DisplayName = 'delimiter'
      StyleName = 'PHP delimiter'
      TokenType = 9
      Expression = '<\?(php\b|=)?|\?>'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment block'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*([^*]|\*(?!/))*(\*/)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(//|\#(?!\[))([^\r\n?]|\?(?!>))*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"([^"\\]|\\[\s\S])*"?|''([^''\\]|\\[\s\S])*''?|\x60([^\x60\\]|\\[\s\S])*\x60?|<<<[\x20\t]*(([a-z_]\w*)|"([a-z_]\w*)"|''([a-z_]\w*)'')[\x20\t]*\r?\n[\s\S]*?(^[\x20\t]*(\5|\6|\7)\b|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      TokenType = 2
      Expression = '\$+[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'cast'
      StyleName = 'Keyword'
      TokenType = 10
      Expression = '\(\s*(int|integer|bool|boolean|float|double|real|string|array|object|unset|binary)\s*\)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x[\h_]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float'
      StyleName = 'Number'
      TokenType = 6
      Expression = '(\d[\d_]{0,4000}\.[\d_]{0,4000}|\.\d[\d_]{0,4000})(e[+\-]?\d[\d_]{0,4000})?|\d[\d_]{0,4000}e[+\-]?\d[\d_]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'integer'
      StyleName = 'Number'
      TokenType = 5
      Expression = '0b[01_]{1,4000}|0o[0-7_]{1,4000}|\d[\d_]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '\\?[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}]{0,4000}(\\[a-z_\x80-\x{FFFF}][\w\x80-\x{FFFF}]{0,4000})*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'separator'
      StyleName = 'Symbol'
      TokenType = 15
      Expression = ',|\.(?![.=])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\?->|->|=>|::|\.\.\.|\#\[|[{}()\[\];]|([\-+*/%&|^<>=!~@.:]|\?(?!>))+'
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
            '__class__'
            '__compiler_halt_offset__'
            '__dir__'
            '__file__'
            '__function__'
            '__halt_compiler'
            '__line__'
            '__method__'
            '__namespace__'
            '__trait__'
            'abstract'
            'and'
            'array'
            'as'
            'bool'
            'break'
            'callable'
            'case'
            'catch'
            'class'
            'clone'
            'const'
            'continue'
            'declare'
            'default'
            'die'
            'do'
            'echo'
            'else'
            'elseif'
            'empty'
            'enddeclare'
            'endfor'
            'endforeach'
            'endif'
            'endswitch'
            'endwhile'
            'enum'
            'eval'
            'exit'
            'extends'
            'false'
            'final'
            'finally'
            'float'
            'fn'
            'for'
            'foreach'
            'function'
            'global'
            'goto'
            'if'
            'implements'
            'include'
            'include_once'
            'instanceof'
            'insteadof'
            'int'
            'interface'
            'isset'
            'iterable'
            'list'
            'match'
            'mixed'
            'namespace'
            'never'
            'new'
            'null'
            'object'
            'or'
            'parent'
            'print'
            'private'
            'protected'
            'public'
            'readonly'
            'require'
            'require_once'
            'return'
            'self'
            'static'
            'string'
            'switch'
            'throw'
            'trait'
            'true'
            'try'
            'unset'
            'use'
            'var'
            'void'
            'while'
            'xor'
            'yield')
          TokenTypes = 4
          IgnoreCase = True
        end
        item
          TagList.Strings = (
            '->'
            '?->'
            '::')
          CondType = tcNotEqual
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      TokenType = 10
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '(//|/\*)\s*\#?region\b|\#\s*region\b')
          CondType = tcMask
          TokenTypes = 2
        end>
      BlockEnd = 'Region end'
      DisplayInTree = True
      HighlightPos = cpAny
      CollapseFmt = '%S0'
    end
    item
      DisplayName = 'Region end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '(//|/\*)\s*\#?endregion\b|\#\s*endregion\b')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Comment fold'
      ConditionList = <
        item
          TagList.Strings = (
            '/\*[^\r\n]*[\r\n]')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '/*...*/'
      NoEndRule = True
    end
    item
      DisplayName = 'Function'
      StyleName = 'Brackets highlight'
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
          CondType = tcSkip
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'function')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 %S-1 {...}'
    end
    item
      DisplayName = 'Function with return type'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TokenTypes = 1028
        end
        item
          TagList.Strings = (
            ':')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end
        item
          CondType = tcSkip
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'function')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 %S-1 {...}'
    end
    item
      DisplayName = 'Function with nullable return type'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TokenTypes = 1028
        end
        item
          TagList.Strings = (
            '?')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ':')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end
        item
          CondType = tcSkip
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'function')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 %S-1 {...}'
    end
    item
      DisplayName = 'Function with nullable return type after colon'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TokenTypes = 1028
        end
        item
          TagList.Strings = (
            ':?')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end
        item
          CondType = tcSkip
        end
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            'function')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 %S-1 {...}'
    end
    item
      DisplayName = 'Class'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          CondType = tcSkip
          TokenTypes = 33796
        end
        item
          TagList.Strings = (
            'class'
            'interface'
            'trait'
            'enum')
          TokenTypes = 1024
          IgnoreCase = True
        end>
      IdentIndex = -1
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 %S-1 {...}'
    end
    item
      DisplayName = 'Brace'
      StyleName = 'Brackets highlight'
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
      DynSelectMin = True
      DrawStaple = True
      CollapseFmt = '{...}'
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
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Parenthesis'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '(')
          TokenTypes = 8
        end>
      BlockEnd = 'Parenthesis end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Parenthesis end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ')')
          TokenTypes = 8
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Square bracket'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Square bracket end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Square bracket end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 8
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end>
  CodeTemplates = <
    item
      Name = 'fn'
      Description = 'function'
      Code.Strings = (
        'function name($args)'
        '{'
        '    |'
        '}')
    end
    item
      Name = 'class'
      Description = 'class'
      Code.Strings = (
        'class |Name'
        '{'
        '    public function __construct()'
        '    {'
        '    }'
        '}')
    end
    item
      Name = 'foreach'
      Description = 'foreach loop'
      Code.Strings = (
        'foreach ($items as $key => $value) {'
        '    |'
        '}')
    end
    item
      Name = 'if'
      Description = 'if statement'
      Code.Strings = (
        'if ($condition) {'
        '    |'
        '}')
    end
    item
      Name = 'try'
      Description = 'try/catch block'
      Code.Strings = (
        'try {'
        '    |'
        '} catch (Exception $e) {'
        '    '
        '}')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '<?php'
    '// Sample code'
    'namespace App\Models;'
    ''
    'final class User extends Model implements \JsonSerializable'
    '{'
    '    private ?int $id = null;'
    ''
    '    public function name(string $first = "Jan"): string'
    '    {'
    '        $x = 0x1F + 1.5e3 + (int) ''7'';'
    '        return <<<EOT'
    '        Hello {$first}'
    '        EOT;'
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
    'Tag'
    'Attribute'
    'Entity'
    'Id'
    'Separator')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  LexerName = 'Embedded::PHP'
  Notes.Strings = (
    'PHP code alone, without mark-up: used for <?php ... ?> in HTML documents and for the code of PHP documents.')
  Internal = True
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end

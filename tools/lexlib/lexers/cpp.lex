object LexCPP: TLibSyntAnalyzer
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
      Expression = '//[^\r\n\\]*(\\(\r\n|[\s\S])[^\r\n\\]*)*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'preprocessor'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '(?<=^[\t\x20]*)\#[\t\x20]*\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = 
        '(?-i)(u8|[uUL])?R"([^()\\\s]{0,16})\((?s).*?(\)\2"|\Z) |' +
        ' (u8|[uUL])?"[^"\\\r\n]*(\\(\r\n|[\s\S])[^"\\\r\n]*)*"? |' +
        ' (?<=^[\t\x20]*\#[\t\x20]*include[\t\x20]*)<[^>\r\n]*>?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'char'
      StyleName = 'String'
      TokenType = 8
      Expression = '(u8|[uUL])?'#39'[^'#39'\\\r\n]*(\\[\s\S][^'#39'\\\r\n]*)*'#39'?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x(\h|'#39'\h)*(\.(\h|'#39'\h)*)?(p[-+]?\d+)?\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression = 
        '(\d(\d|'#39'\d)*\.(\d(\d|'#39'\d)*)? | \.\d(\d|'#39'\d)*)(e[-+]?\d+)?\w* |' +
        ' \d(\d|'#39'\d)*e[-+]?\d+\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d(\w|'#39'\w)*'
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
        '->\*?|::|<=>|\.\*|\+\+|--|<<=?|>>=?|[<>!=]=|&&|\|\||\.\.\.|\#\#?|[-+*/%&|^]=? |' +
        ' [~!=<>?:,.\[\]\\]'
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
            'alignas'
            'alignof'
            'and'
            'and_eq'
            'asm'
            'auto'
            'bitand'
            'bitor'
            'bool'
            'break'
            'case'
            'catch'
            'char'
            'char16_t'
            'char32_t'
            'char8_t'
            'class'
            'co_await'
            'co_return'
            'co_yield'
            'compl'
            'concept'
            'const'
            'const_cast'
            'consteval'
            'constexpr'
            'constinit'
            'continue'
            'decltype'
            'default'
            'delete'
            'do'
            'double'
            'dynamic_cast'
            'else'
            'enum'
            'explicit'
            'export'
            'extern'
            'false'
            'final'
            'float'
            'for'
            'friend'
            'goto'
            'if'
            'import'
            'inline'
            'int'
            'long'
            'module'
            'mutable'
            'namespace'
            'new'
            'noexcept'
            'not'
            'not_eq'
            'nullptr'
            'operator'
            'or'
            'or_eq'
            'override'
            'private'
            'protected'
            'public'
            'register'
            'reinterpret_cast'
            'requires'
            'return'
            'short'
            'signed'
            'sizeof'
            'static'
            'static_assert'
            'static_cast'
            'struct'
            'switch'
            'template'
            'this'
            'thread_local'
            'throw'
            'true'
            'try'
            'typedef'
            'typeid'
            'typename'
            'union'
            'unsigned'
            'using'
            'virtual'
            'void'
            'volatile'
            'wchar_t'
            'while'
            'xor'
            'xor_eq')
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
            '//[\t\x20]*\#?region\b'
            '/\*[\t\x20]*\#?region\b')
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
            '//[\t\x20]*\#?endregion\b'
            '/\*[\t\x20]*\#?endregion\b')
          CondType = tcMask
          TokenTypes = 2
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
      DisplayName = 'Method'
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
          TokenTypes = 1534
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
            '::')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = -2
      BlockEnd = 'Block end'
      NameFmt = '%s0~s-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s0~s[{]~12...}'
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
          TokenTypes = 1534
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
            '->'
            '.'
            ':'
            'new')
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
      DisplayName = 'Anonymous namespace'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            'namespace')
          TokenTypes = 1024
        end>
      IdentIndex = 1
      BlockOffset = 1
      BlockEnd = 'Block end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = 'namespace {...}'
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
          TokenTypes = 1036
        end
        item
          TagList.Strings = (
            'class'
            'enum'
            'namespace'
            'struct'
            'union')
          TokenTypes = 1024
        end>
      IdentIndex = -1
      BlockEnd = 'Block end'
      NameFmt = '%s0~s[{]1~6'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%s0~s[{]1~6 {...}'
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
    end>
  CodeTemplates = <
    item
      Name = 'main'
      Description = 'program entry point'
      Code.Strings = (
        'int main(int argc, char *argv[])'
        '{'
        '    |'
        '    return 0;'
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
      Name = 'if'
      Description = 'conditional block'
      Code.Strings = (
        'if (|) {'
        '}')
    end
    item
      Name = 'ifelse'
      Description = 'conditional with alternative'
      Code.Strings = (
        'if (|) {'
        '} else {'
        '}')
    end
    item
      Name = 'while'
      Description = 'loop with condition'
      Code.Strings = (
        'while (|) {'
        '}')
    end
    item
      Name = 'switch'
      Description = 'multi-way branch'
      Code.Strings = (
        'switch (|) {'
        'case 0:'
        '    break;'
        'default:'
        '    break;'
        '}')
    end
    item
      Name = 'struct'
      Description = 'structure type'
      Code.Strings = (
        'typedef struct | {'
        '} ;')
    end
    item
      Name = 'guard'
      Description = 'include guard'
      Code.Strings = (
        '#ifndef |'
        '#define '
        ''
        '#endif')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '/* Sample C source */'
    '#include <stdio.h>'
    '#define SQUARE(x) ((x) * (x))'
    ''
    'struct point {'
    '    int x, y;'
    '};'
    ''
    'static double scale(const struct point *p, double f)'
    '{'
    '    // line comment'
    '    char c = '#39'\n'#39';'
    '    return (p->x + p->y) * f + 0x1F + 1.5e3;'
    '}'
    ''
    'int main(void)'
    '{'
    '    printf("%d\n", SQUARE(7));'
    '    return 0;'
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
  Extentions = 'cpp cxx cc hpp hxx hh ino'
  LexerName = 'Programming::C++'
  Notes.Strings = (
    'Keywords are found among identifiers and get token type 10, so that block rules'
    'below tell a function name (type 2) from "if (...) {" or "while (...) {".'
    'Braces and the semicolon have a type of their own (11): the skip conditions of the'
    'function rule cross parameter lists but never a statement or a block.'
    'A function, structure or plain block is one range from its first token to the'
    'closing brace; the first rule that matches a "{" cancels the rest.'
    'Unterminated strings end at the line end, unterminated block comments at the text'
    'end.')
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end

object LexJavaScript: TLibSyntAnalyzer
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
      DisplayName = 'Regexp'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = 4136833
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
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
      DisplayName = 'preprocessor'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '\A\#![^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment block'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '/\*([^*<]|\*(?!/)|<(?!/script))*(\*/)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '//([^\r\n<]|<(?!/script))*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"([^"\\\r\n<]|\\(\r\n|[\s\S])|<(?!/script))*"?|''([^''\\\r\n<]|\\(\r\n|[\s\S])|<(?!/script))*''?|\x60([^\x60\\<]|\\[\s\S]|<(?!/script))*\x60?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regexp'
      StyleName = 'Regexp'
      TokenType = 4
      Expression = '(?<=([(,=:\[!&|?{};~+\-*%^<>]|^|\b(return|typeof|case|do|else|in|of|new|delete|void|throw|yield|await|instanceof))\s*)/(?![*/])([^/\\\r\n\[]|\\[^\r\n]|\[([^\]\\\r\n]|\\[^\r\n])*\])+/[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex'
      StyleName = 'Number'
      TokenType = 7
      Expression = '0x[\h_]{1,4000}n?'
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
      Expression = '0b[01_]{1,4000}n?|0o[0-7_]{1,4000}n?|\d[\d_]{0,4000}n?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '(?r)[\l_$\#][\w$]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'separator'
      StyleName = 'Symbol'
      TokenType = 15
      Expression = '[,.](?!\.\.)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\.\.\.|=>|[{}()\[\];]|/=?|<(<=?|=)?|[\-+*%&|^>=!?:~@]{1,4000}'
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
            'Infinity'
            'NaN'
            'async'
            'await'
            'break'
            'case'
            'catch'
            'class'
            'const'
            'continue'
            'debugger'
            'default'
            'delete'
            'do'
            'else'
            'enum'
            'export'
            'extends'
            'false'
            'finally'
            'for'
            'function'
            'if'
            'implements'
            'import'
            'in'
            'instanceof'
            'interface'
            'let'
            'new'
            'null'
            'of'
            'package'
            'private'
            'protected'
            'public'
            'return'
            'static'
            'super'
            'switch'
            'this'
            'throw'
            'true'
            'try'
            'typeof'
            'undefined'
            'var'
            'void'
            'while'
            'with'
            'yield')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '.')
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
            '(//|/\*)\s*\#?region\b')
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
            '(//|/\*)\s*\#?endregion\b')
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
      DisplayName = 'Function expression'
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
          TagList.Strings = (
            'function')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            '='
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = 0
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 {...}'
    end
    item
      DisplayName = 'Arrow function'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '=>')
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
          TagList.Strings = (
            '='
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = 0
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 {...}'
    end
    item
      DisplayName = 'Async arrow function'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '=>')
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
          TagList.Strings = (
            'async')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            '='
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = 0
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 {...}'
    end
    item
      DisplayName = 'Arrow function with one parameter'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '=>')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '='
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 4
        end>
      IdentIndex = 0
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 {...}'
    end
    item
      DisplayName = 'Method'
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
        end>
      IdentIndex = 0
      BlockEnd = 'Brace end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '%S0 {...}'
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
            'class')
          TokenTypes = 1024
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
      Description = 'function declaration'
      Code.Strings = (
        'function name(args) {'
        '  |'
        '}')
    end
    item
      Name = 'arrow'
      Description = 'arrow function'
      Code.Strings = (
        'const name = (args) => {'
        '  |'
        '};')
    end
    item
      Name = 'for'
      Description = 'for loop over an index'
      Code.Strings = (
        'for (let i = 0; i < n; i++) {'
        '  |'
        '}')
    end
    item
      Name = 'forof'
      Description = 'for-of loop'
      Code.Strings = (
        'for (const item of items) {'
        '  |'
        '}')
    end
    item
      Name = 'if'
      Description = 'if statement'
      Code.Strings = (
        'if (condition) {'
        '  |'
        '}')
    end
    item
      Name = 'try'
      Description = 'try/catch block'
      Code.Strings = (
        'try {'
        '  |'
        '} catch (err) {'
        '  '
        '}')
    end
    item
      Name = 'class'
      Description = 'class declaration'
      Code.Strings = (
        'class |Name {'
        '  constructor() {'
        '  }'
        '}')
    end
    item
      Name = 'log'
      Description = 'console.log call'
      Code.Strings = (
        'console.log(|);')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '// Sample script'
    'import { load } from "./data.js";'
    ''
    'class Counter extends Base {'
    '  #count = 0;'
    '  increment(step = 1) {'
    '    this.#count += step;'
    '    return this;'
    '  }'
    '}'
    ''
    'export async function fetchAll(urls) {'
    '  const re = /^https?:\/\//i;'
    '  const hex = 0xFF, big = 10n, pi = 3.14e0;'
    '  for (const url of urls.filter(u => re.test(u))) {'
    '    console.log(`loading ${url}`, ''single'', "double\n");'
    '  }'
    '  return null;'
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
  Extentions = 'js mjs cjs jsm'
  LexerName = 'Web::Java Script'
  Notes.Strings = (
    'Strings, comments and template literals stop before "</script": inside an HTML document the script ends there, as in a browser.'
    'A "/" starts a regular expression only after an operator, an opening bracket, a keyword or at a line start.')
  LineComment = '//'
  Charset = DEFAULT_CHARSET
end

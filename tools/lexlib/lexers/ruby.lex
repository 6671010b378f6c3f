object LexRuby: TLibSyntAnalyzer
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
      DisplayName = 'Regex'
      Font.Color = clOlive
    end
    item
      DisplayName = 'Literal symbol'
      Font.Color = 26316
    end
    item
      DisplayName = 'Constant'
      Font.Color = clNavy
    end
    item
      DisplayName = 'Documentation'
      Font.Color = clGray
      Font.Style = [fsItalic]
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
      DisplayName = 'comment block'
      StyleName = 'Documentation'
      TokenType = 1
      Expression = '^=begin\b(?s).*?(^=end\b[^\r\n]*|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment data'
      StyleName = 'Documentation'
      TokenType = 1
      Expression = '^__END__[\x20\t]*$(?s).*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'here-document'
      StyleName = 'Here document'
      StatesAdd = 1
      TokenType = 4
      Expression = '<<[~-]?(["'#39'\x60])([^\r\n]*?)\1(?s).*?(^[\x20\t]*\2$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'here-document 2'
      StyleName = 'Here document'
      StatesAdd = 1
      TokenType = 4
      Expression = '<<[~-]?((?-i)[A-Z_][A-Z0-9_]*)\b(?s).*?(^[\x20\t]*\1$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      StatesAdd = 1
      TokenType = 11
      Expression =
        '@@?[a-z_]\w* | \$[a-z_]\w* | \$-\w | \$[0-9!@&`'#39'+~=/\\,;.<>_' +
        '*$?:"]'
      ColumnFrom = 0
      ColumnTo = 0
    end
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
      StatesAdd = 1
      TokenType = 4
      Expression =
        '"[^"\\]*(\\[\s\S][^"\\]*)*"? | '#39'[^'#39'\\]*(\\[\s\S][^'#39'\\]*)*'#39'? ' +
        '| `[^`\\]*(\\[\s\S][^`\\]*)*`?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex'
      StyleName = 'Regex'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 12
      Expression =
        '%r(\{([^\}\\]|\\[\s\S])*\}?|\(([^\)\\]|\\[\s\S])*\)?|\[([^\]' +
        '\\]|\\[\s\S])*\]?|\<([^\>\\]|\\[\s\S])*\>?|([^\w\s])(\\[\s\S' +
        ']|[^\\])*?(\6|\Z))[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex after word'
      StyleName = 'Regex'
      StatesAdd = 1
      TokenType = 12
      Expression =
        '(?<=[\w)\]}][\x20\t]+)%r(\{([^\}\\]|\\[\s\S])*\}?|\(([^\)\\]' +
        '|\\[\s\S])*\)?|\[([^\]\\]|\\[\s\S])*\]?|\<([^\>\\]|\\[\s\S])' +
        '*\>?|([^\w\s])(\\[\s\S]|[^\\])*?(\6|\Z))[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'percent literal'
      StyleName = 'String'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 4
      Expression =
        '%[qwisx]?(\{([^\}\\]|\\[\s\S])*\}?|\(([^\)\\]|\\[\s\S])*\)?|' +
        '\[([^\]\\]|\\[\s\S])*\]?|\<([^\>\\]|\\[\s\S])*\>?|([^\w\s])(' +
        '\\[\s\S]|[^\\])*?(\6|\Z))'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'percent literal after word'
      StyleName = 'String'
      StatesAdd = 1
      TokenType = 4
      Expression =
        '(?<=[\w)\]}][\x20\t]+)%[qwisx]?(?=[^\s=])(\{([^\}\\]|\\[\s\S' +
        '])*\}?|\(([^\)\\]|\\[\s\S])*\)?|\[([^\]\\]|\\[\s\S])*\]?|\<(' +
        '[^\>\\]|\\[\s\S])*\>?|([^\w\s])(\\[\s\S]|[^\\])*?(\6|\Z))'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex literal'
      StyleName = 'Regex'
      StatesAdd = 1
      StatesAbsent = 1
      TokenType = 12
      Expression = '/([^/\\\r\n]|\\[^\r\n])*/[a-z]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'regex literal after word'
      StyleName = 'Regex'
      StatesAdd = 1
      TokenType = 12
      Expression =
        '(?<=[\w)\]}][\x20\t]+)/(?![\s=])([^/\\\r\n]|\\[^\r\n])*/[a-z' +
        ']*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'literal symbol'
      StyleName = 'Literal symbol'
      StatesAdd = 1
      TokenType = 14
      Expression =
        '(?<!:):([a-z_]\w*[?!=]? | "[^"\\\r\n]*(\\[^\r\n][^"\\\r\n]*)' +
        '*"?)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'label'
      StyleName = 'Literal symbol'
      StatesRemove = 1
      TokenType = 14
      Expression = '[a-z_]\w*[?!]?:(?!:)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hex number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 7
      Expression = '0x[\h_]+ | 0b[01_]+ | 0o[0-7_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 6
      Expression = '\d[\d_]*\.\d[\d_]*(e[-+]?\d+)?r?i? | \d[\d_]*e[-+]?\d+i?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      StatesAdd = 1
      TokenType = 5
      Expression = '\d[\d_]*r?i?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'block keyword'
      StyleName = 'Keyword'
      StatesRemove = 1
      TokenType = 15
      Expression = '(?<![\w.:$@])(def|class|module|begin|case|for|do)\b(?![?!])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'block keyword 2'
      StyleName = 'Keyword'
      StatesRemove = 1
      TokenType = 15
      Expression = '(?<=^[\x20\t]*)(if|unless|while|until)\b(?![?!])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'block keyword 3'
      StyleName = 'Keyword'
      StatesRemove = 1
      TokenType = 15
      Expression = '(?<=[=(;,|&\[][\x20\t]*)(if|unless|while|until)\b(?![?!])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'constant'
      StyleName = 'Constant'
      StatesAdd = 1
      TokenType = 2
      Expression = '(?-i)[A-Z]\w*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      StatesAdd = 1
      TokenType = 2
      Expression = '[a-z_]\w*([?!](?![=~]))?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'closing bracket'
      StyleName = 'Symbol'
      StatesAdd = 1
      TokenType = 3
      Expression = '[)\]}]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      StatesRemove = 1
      TokenType = 3
      Expression =
        '\*\*=? | <=> | ===? | =~ | !~ | != | <<=? | >>=? | <= | >= |' +
        ' &&=? | \|\|=? | :: | \.\.\.? | -> | => | &\. | [-+*/%&|^]=?' +
        ' | [=<>!~?:,.;(\[{]'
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
            'BEGIN'
            'END'
            '__ENCODING__'
            '__FILE__'
            '__LINE__'
            '__dir__'
            '__method__'
            'alias'
            'and'
            'begin'
            'break'
            'case'
            'class'
            'def'
            'defined?'
            'do'
            'else'
            'elsif'
            'end'
            'ensure'
            'false'
            'for'
            'if'
            'in'
            'module'
            'next'
            'nil'
            'not'
            'or'
            'redo'
            'rescue'
            'retry'
            'return'
            'self'
            'super'
            'then'
            'true'
            'undef'
            'unless'
            'until'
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
      DisplayName = 'Builtins'
      StyleName = 'Builtin'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            'attr_accessor'
            'attr_reader'
            'attr_writer'
            'binding'
            'block_given?'
            'catch'
            'define_method'
            'extend'
            'fail'
            'format'
            'freeze'
            'frozen?'
            'gets'
            'include'
            'initialize'
            'instance_variable_get'
            'instance_variable_set'
            'lambda'
            'load'
            'loop'
            'method_missing'
            'module_function'
            'new'
            'p'
            'pp'
            'prepend'
            'print'
            'printf'
            'private'
            'proc'
            'protected'
            'public'
            'public_send'
            'puts'
            'raise'
            'require'
            'require_relative'
            'respond_to?'
            'send'
            'sprintf'
            'throw')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Singleton method'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '.')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            'self')
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            'def')
          TokenTypes = 32768
        end>
      BlockOffset = 3
      BlockEnd = 'End'
      NameFmt = 'self.%sz0'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = 'def self.%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Method'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'self')
          CondType = tcNotEqual
          TokenTypes = 1024
        end
        item
          TagList.Strings = (
            'def')
          TokenTypes = 32768
        end>
      BlockOffset = 1
      BlockEnd = 'End'
      NameFmt = '%sz0'
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = 'def %sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Class'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'class'
            'module')
          TokenTypes = 32768
        end>
      IdentIndex = -1
      BlockEnd = 'End'
      NameFmt = '%s0 %sz-1'
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0 %sz-1 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Block'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'if'
            'unless'
            'while'
            'until'
            'case'
            'begin'
            'for'
            'do')
          TokenTypes = 32768
        end>
      BlockEnd = 'End'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'End'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'end')
          TokenTypes = 1024
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Multi-line token'
      ConditionList = <
        item
          TagList.Strings = (
            '='
            '<<')
          CondType = tcMask
          TokenTypes = 18
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      NoEndRule = True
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
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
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
    end>
  CodeTemplates = <
    item
      Name = 'def'
      Description = 'method'
      Code.Strings = (
        'def |'
        'end')
    end
    item
      Name = 'class'
      Description = 'class'
      Code.Strings = (
        'class |'
        '  def initialize'
        '  end'
        'end')
    end
    item
      Name = 'module'
      Description = 'module'
      Code.Strings = (
        'module |'
        'end')
    end
    item
      Name = 'if'
      Description = 'conditional'
      Code.Strings = (
        'if |'
        'end')
    end
    item
      Name = 'each'
      Description = 'iterate with a block'
      Code.Strings = (
        '|.each do |item|'
        'end')
    end
    item
      Name = 'begin'
      Description = 'exception handling'
      Code.Strings = (
        'begin'
        '  |'
        'rescue StandardError => e'
        'end')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '# Sample Ruby source'
    'require "set"'
    ''
    'module Shapes'
    '  class Circle < Base'
    '    attr_reader :radius'
    ''
    '    def initialize(radius = 1.5)'
    '      @radius = radius'
    '      @@count ||= 0x10'
    '    end'
    ''
    '    def area'
    '      return 0 if @radius.zero?'
    '      3.14159 * @radius ** 2'
    '    end'
    '  end'
    'end'
    ''
    'words = %w[alpha beta]'
    'words.each do |w|'
    '  puts "#{w}" if w =~ /^a/'
    'end'
    'text = <<~EOS'
    '  Indented here-document'
    'EOS')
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
    'Variable'
    'Regex'
    'Literal symbol'
    'Block keyword')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'rb'
  LexerName = 'Scripts::Ruby'
  Notes.Strings = (
    'Block keywords (def class module begin case for do, and if unless while until at'
    'the start of a statement) get token type 15 and open a range closed by "end";'
    'modifier forms ("return if x") stay plain keywords and open nothing.'
    'A "/" or "%" starts a literal where an operand is expected (state bit 1 clear) or'
    'after a word and a blank when no blank follows it ("puts /x/", "puts %w[a]").'
    'Here-documents with a bare terminator need it in capitals (<<EOS), so that'
    '"list<<item" stays an operator.'
    '=begin/=end blocks, __END__ data and here-documents are single tokens that fold.')
  LineComment = '#'
  Charset = DEFAULT_CHARSET
end

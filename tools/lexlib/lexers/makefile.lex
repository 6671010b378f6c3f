object LexMakefile: TLibSyntAnalyzer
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
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Variable'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Target'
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
      Expression = '(?<!\\)\#[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'directive'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression =
        '(?<=^[\x20]*)(-include|sinclude|include|ifeq|ifneq|ifdef|ifn' +
        'def|else|endif|define|endef|export|unexport|override|private' +
        '|vpath|undefine)(?![\w\-.])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'variable'
      StyleName = 'Variable'
      AlwaysEnabled = True
      TokenType = 11
      Expression =
        '\$\(([^()\r\n]|\([^()\r\n]*\))*\)? | \$\{([^{}\r\n]|\{[^{}\r' +
        '\n]*\})*\}? | \$[^\s]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'target'
      StyleName = 'Target'
      TokenType = 12
      Expression = '(?<=^[\x20]*)[^\s:=\#][^:=\#\r\n]*?(?=::?(?!=))'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'definition'
      StyleName = 'Variable'
      TokenType = 11
      Expression = '[^\s:=\#$()?+!]+(?=[\x20\t]*(:::=|::?=|\?=|\+=|!=|=))'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"[^"\r\n]*"? | '#39'[^'#39'\r\n]*'#39'?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '\d+(?![\w.\-])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'identifier'
      StyleName = 'Identifier'
      TokenType = 2
      Expression = '[a-z_][\w.\-]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = ':::= | ::?= | \?= | \+= | != | :: | [=:;|%()@\\,]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StyleName = 'Default'
      TokenType = 0
      Expression = '[^\s\w$:=\#;|%()@\\,"'#39']+ | \w+'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Conditional'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'ifeq'
            'ifneq'
            'ifdef'
            'ifndef')
          TokenTypes = 512
        end>
      BlockEnd = 'Conditional end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Conditional end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'endif')
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Define'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            'define')
          TokenTypes = 512
        end>
      IdentIndex = -1
      BlockEnd = 'Define end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = 'define %s-1 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Define end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'endef')
          TokenTypes = 512
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Target'
      ConditionList = <
        item
          TokenTypes = 4096
        end>
      NotCollapsed = True
      HighlightPos = cpAny
      NoEndRule = True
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
    end>
  CodeTemplates = <
    item
      Name = 'rule'
      Description = 'target with a recipe'
      Code.Strings = (
        '|: '
        #9)
    end
    item
      Name = 'phony'
      Description = 'phony target'
      Code.Strings = (
        '.PHONY: |'
        '|:'
        #9)
    end
    item
      Name = 'ifeq'
      Description = 'conditional'
      Code.Strings = (
        'ifeq ($(|),)'
        'endif')
    end
    item
      Name = 'define'
      Description = 'multi-line variable'
      Code.Strings = (
        'define |'
        'endef')
    end>
  SubAnalyzers = <
    item
      DisplayName = 'Recipe'
      StartExpression = '(?<!\\)\s*?^\t'
      EndExpression = '\z(?!\t)'
      SyntAnalyzer = LexShell
    end>
  SampleText.Strings = (
    '# Sample makefile'
    'CC ?= gcc'
    'CFLAGS := -O2 -Wall'
    'OBJS = main.o util.o'
    ''
    'ifeq ($(DEBUG),1)'
    'CFLAGS += -g'
    'endif'
    ''
    '.PHONY: all clean'
    'all: app'
    ''
    'app: $(OBJS)'
    #9'$(CC) $(CFLAGS) -o $@ $^'
    ''
    '%.o: %.c'
    #9'@echo "compiling $<"; $(CC) -c $< -o $@'
    ''
    'clean:'
    #9'rm -f app *.o  # remove outputs')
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
    'Target')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'mak mk'
  LexerName = 'Programming::Makefile'
  Notes.Strings = (
    'Recipe lines (starting with a tab) are handed to LexShell; the variable rule is'
    'always enabled, so $(VAR) and $@ stay make variables inside recipes.'
    'Targets are tree entries; ifeq/ifneq/ifdef/ifndef ... endif and define ... endef'
    'fold.'
    'The library picks lexers by file extension only, so files named Makefile,'
    'makefile or GNUmakefile (no extension) get this lexer only when chosen by hand;'
    'files named *.mk and *.mak get it at once.')
  LineComment = '#'
  Charset = DEFAULT_CHARSET
end

object SyntAnalyzer2: TSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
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
      DisplayName = 'Rule'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      FormatType = ftColor
    end
    item
      DisplayName = 'Term'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      FormatType = ftFontAttr
    end
    item
      DisplayName = 'TermNoCase'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      FormatType = ftFontAttr
    end
    item
      DisplayName = 'Comment'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      FormatType = ftColor
    end
    item
      DisplayName = 'Symbol'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clPurple
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      FormatType = ftFontAttr
    end
    item
      DisplayName = 'Token type'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGreen
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      FormatType = ftColor
    end
    item
      DisplayName = 'Rule def'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      FormatType = ftFontAttr
    end
    item
      DisplayName = 'Cur rule'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 15794175
      FormatType = ftBackGround
    end>
  TokenRules = <
    item
      DisplayName = 'Comment 1'
      StyleName = 'Comment'
      Expression = '//.*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Comment 2'
      StyleName = 'Comment'
      Expression = '(?s)/\*.*?(\*/|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Term'
      StyleName = 'Term'
      TokenType = 1
      Expression = '".*?"'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'TermNoCase'
      StyleName = 'TermNoCase'
      TokenType = 2
      Expression = '''.*?'''
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Token rule'
      StyleName = 'Token type'
      TokenType = 7
      Expression = '<.*?(>|$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Rule'
      StyleName = 'Rule'
      TokenType = 3
      Expression = '\w+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Equal'
      StyleName = 'Symbol'
      TokenType = 4
      Expression = '='
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Or'
      StyleName = 'Symbol'
      TokenType = 5
      Expression = '\|'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Rule stop'
      StyleName = 'Symbol'
      TokenType = 6
      Expression = ';'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Repeater'
      StyleName = 'Symbol'
      Expression = '[\*\?\+]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'SubRule'
      StyleName = 'Symbol'
      TokenType = 8
      Expression = '[\(\)]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Rule def'
      StyleName = 'Rule def'
      BlockType = btTagDetect
      ConditionList = <
        item
          TokenTypes = 16
        end
        item
          TokenTypes = 8
        end>
      IdentIndex = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Rule start'
      StyleName = 'Cur rule'
      ConditionList = <
        item
          TokenTypes = 16
        end
        item
          TokenTypes = 8
        end>
      BlockOffset = 1
      BlockEnd = 'Rule end'
      EndOfTextClose = True
      Highlight = True
      InvertColors = True
      DisplayInTree = False
      DynHighlight = dhRange
      HighlightPos = cpRange
      CollapseFmt = '%s1 ...'
      SelfClose = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Rule end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 64
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <>
  SubAnalyzers = <>
  TokenTypeNames.Strings = (
    'Comment'
    'Term'
    'TermNoCase'
    'Rule'
    'Equal'
    'Or'
    'Stop'
    'Token rule ref.'
    'SubRule')
  MarkedBlockStyle = 'Marked block'
  DefaultStyleName = 'Default'
  LexerName = 'Highlighter for gramma editor'
  Charset = DEFAULT_CHARSET
end

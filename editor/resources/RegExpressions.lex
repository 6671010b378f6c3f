object Lex_RegExpressions: TSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      FormatType = ftCustomFont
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
      DisplayName = 'Comment'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'Modifiers'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold, fsUnderline]
    end
    item
      DisplayName = 'Key chars'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'block {}'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNone
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      FormatFlags = [ffBold, ffUnderline, ffStrikeOut, ffReadOnly, ffHidden]
    end
    item
      DisplayName = 'Brackets'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Repeaters'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Chars'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 14483420
      BorderTypeTop = blSolid
      BorderColorTop = clSilver
      BorderTypeBottom = blSolid
      BorderColorBottom = clSilver
    end
    item
      DisplayName = 'Char class'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
      BgColor = 14483420
      BorderTypeLeft = blSolid
      BorderColorLeft = clSilver
      BorderTypeTop = blSolid
      BorderColorTop = clSilver
      BorderTypeRight = blSolid
      BorderColorRight = clSilver
      BorderTypeBottom = blSolid
      BorderColorBottom = clSilver
    end
    item
      DisplayName = 'Brackets highlight'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNone
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 14221258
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
      DisplayName = 'Comment (?# )'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '\(\?\#.*?\)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Modifiers'
      StyleName = 'Modifiers'
      Expression = '\(\?[^=!<].*?\)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Lookaround Start'
      StyleName = 'Brackets'
      TokenType = 2
      Expression = '\(\?<?[!=]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Block {}'
      StyleName = 'block {}'
      Expression = '\{.+?\}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Repeaters'
      StyleName = 'Repeaters'
      Expression = '[\+\*\?]\??'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Bracket open'
      StyleName = 'Brackets'
      TokenType = 2
      Expression = '[\[\(]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Bracket close'
      StyleName = 'Brackets'
      TokenType = 3
      Expression = '[\]\)]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Key chars'
      StyleName = 'Key chars'
      Expression = '[\.\|\$\^]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Key as char'
      StyleName = 'Char class'
      Expression = '\\.'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Comment #'
      StyleName = 'Comment'
      Expression = '\#.*($|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Text'
      StyleName = 'Chars'
      Expression = '[^\\\+\*\?\^\$\[\]\{\}\(\)\|\.\s\#]+'#13#10
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Bracket open'
      StyleName = 'Brackets highlight'
      ConditionList = <
        item
          TokenTypes = 4
        end>
      BlockEnd = 'Bracket close'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpRange
      DynSelectMin = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Bracket close'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <>
  SubAnalyzers = <>
  SampleText.Strings = (
    '^\s*(?i)(begin|end)\b'
    '(?#note)[a-z_]\w*\.(txt|md){1,2}$'
    '(a|b)+?')
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Sub Start'
    'Sub End')
  MarkedBlockStyle = 'Marked block'
  DefaultStyleName = 'Default'
  LexerName = 'Regular expressions'
  FullRefreshSize = 1000
  Charset = DEFAULT_CHARSET
end

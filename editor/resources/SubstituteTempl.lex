object Lex_SubstituteTempl: TSyntAnalyzer
  Formats = <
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
      DisplayName = 'sub-expression'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 15790335
      BorderTypeLeft = blDot
      BorderColorLeft = clSilver
      BorderTypeTop = blDot
      BorderColorTop = clSilver
      BorderTypeRight = blDot
      BorderColorRight = clSilver
      BorderTypeBottom = blDot
      BorderColorBottom = clSilver
    end
    item
      DisplayName = 'Excape character'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end>
  TokenRules = <
    item
      DisplayName = 'Sub-expression'
      StyleName = 'sub-expression'
      Expression = '\\\d'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Excape char'
      StyleName = 'Excape character'
      TokenType = 2
      Expression = '\\.'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'Any Text'
      Expression = '[^\\]+'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <>
  CodeTemplates = <>
  SubAnalyzers = <>
  TokenTypeNames.Strings = (
    'Unknown'
    'Sub-Expression'
    'Excape char')
  MarkedBlockStyle = 'Marked block'
  Charset = DEFAULT_CHARSET
end

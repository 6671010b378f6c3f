object LexJSON: TLibSyntAnalyzer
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
      DisplayName = 'Key'
      Font.Color = clMaroon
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
      DisplayName = 'comment line'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '//[^\r\n]*'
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
      DisplayName = 'key'
      StyleName = 'Key'
      TokenType = 4
      Expression = '"[^"\\\r\n]*(\\[^\r\n][^"\\\r\n]*)*"(?=\s*:)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '"[^"\\\r\n]*(\\[^\r\n][^"\\\r\n]*)*"?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'float number'
      StyleName = 'Number'
      TokenType = 6
      Expression = '-?\d+(\.\d+(e[-+]?\d+)?|e[-+]?\d+)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression = '-?\d+'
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
      Expression = '[{}\[\],:]'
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
            'false'
            'null'
            'true')
          TokenTypes = 4
        end>
      HighlightPos = cpAny
      TokenType = 10
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Named object'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 16
        end>
      IdentIndex = 2
      BlockOffset = 2
      BlockEnd = 'Object end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Named array'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            ':')
          TokenTypes = 8
        end
        item
          TokenTypes = 16
        end>
      IdentIndex = 2
      BlockOffset = 2
      BlockEnd = 'Array end'
      DynHighlight = dhBound
      HighlightPos = cpBound
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '[...]'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Object'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end>
      BlockEnd = 'Object end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '{...}'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Object end'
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
      DisplayName = 'Array'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Array end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '[...]'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Array end'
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
      Name = 'obj'
      Description = 'object member'
      Code.Strings = (
        '"|": {'
        '}')
    end
    item
      Name = 'arr'
      Description = 'array member'
      Code.Strings = (
        '"|": ['
        ']')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '{'
    '  "name": "taldrix",'
    '  "version": 3,'
    '  "ratio": -1.5e3,'
    '  "enabled": true,'
    '  "parent": null,'
    '  "tags": ["editor", "text\tfile"],'
    '  "window": {'
    '    "width": 800,'
    '    "height": 600'
    '  }'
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
    'Keyword')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'json'
  LexerName = 'Web::JSON'
  Notes.Strings = (
    'Strings followed by ":" are member names (style Key). Comments are not JSON but'
    'common in configuration files, so they are shown as comments.'
    'Objects and arrays fold; those that are the value of a member appear in the tree'
    'under the member name.')
  Charset = DEFAULT_CHARSET
end

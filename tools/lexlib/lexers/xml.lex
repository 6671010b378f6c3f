object LexXML: TLibSyntAnalyzer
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
      DisplayName = 'Tag'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clMaroon
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Tag name'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Attribute'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Attribute value'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Id'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlue
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Entity'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clPurple
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'CDATA'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGray
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = []
    end
    item
      DisplayName = 'Tag pair'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -13
      Font.Name = 'Courier New'
      Font.Style = [fsBold]
      BgColor = 14744568
      FormatType = ftColor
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
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '<!--([^\-]|-(?!->))*(-->)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'cdata'
      StyleName = 'CDATA'
      TokenType = 9
      Expression = '<!\[CDATA\[([^\]]|\](?!\]>))*(\]\]>)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'declaration'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '<![a-z]([^>"''\[]|"[^"]*"|''[^'']*''|\[([^\]"'']|"[^"]*"|''[^'']*'')*\])*>?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'processing instruction'
      StyleName = 'Preprocessor'
      TokenType = 9
      Expression = '<\?([^?]|\?(?!>))*(\?>)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'end tag open'
      StyleName = 'Tag'
      StatesAdd = 1
      TokenType = 11
      Expression = '</(?=[a-z_:])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag open'
      StyleName = 'Tag'
      StatesAdd = 1
      TokenType = 11
      Expression = '<(?=[a-z_:])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag name'
      StyleName = 'Tag name'
      TokenType = 11
      Expression = '(?<=<|</)(?r)[\l_:][\w:.\-]{0,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag close'
      StyleName = 'Tag'
      StatesRemove = 1
      StatesPresent = 1
      TokenType = 11
      Expression = '/?>'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'Attribute value'
      StatesPresent = 1
      TokenType = 4
      Expression = '"[^"]*"|''[^'']*''|"[^"]*\Z|''[^'']*\Z'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'unquoted value'
      StyleName = 'Attribute value'
      StatesPresent = 1
      TokenType = 4
      Expression = '(?<==\s*)[^\s"''<>=\x60]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'attribute'
      StyleName = 'Attribute'
      StatesPresent = 1
      TokenType = 12
      Expression = '[^\s"''>/=<]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      StatesPresent = 1
      TokenType = 3
      Expression = '[=/]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'entity'
      StyleName = 'Entity'
      StatesAbsent = 1
      TokenType = 13
      Expression = '&(\#\d{1,4000}|\#x\h{1,4000}|(?r)[\l_][\w.\-]{0,4000});'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StatesAbsent = 1
      TokenType = 0
      Expression = '[^\s<&]{1,4000}'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text symbol'
      StatesAbsent = 1
      TokenType = 0
      Expression = '[<&]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Id value'
      StyleName = 'Id'
      BlockType = btTagDetect
      ConditionList = <
        item
          TokenTypes = 16
        end
        item
          TagList.Strings = (
            '=')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            'id'
            'name')
          TokenTypes = 4096
          IgnoreCase = True
        end>
      DisplayInTree = False
      HighlightPos = cpAny
    end
    item
      DisplayName = 'Region'
      ConditionList = <
        item
          TagList.Strings = (
            '<!--\s*\#?region\b')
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
            '<!--\s*\#?endregion\b')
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
            '<!--[^\r\n]*[\r\n]')
          CondType = tcMask
          TokenTypes = 2
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '<!--...-->'
      NoEndRule = True
    end
    item
      DisplayName = 'Element with id'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'id')
          TokenTypes = 4096
          IgnoreCase = True
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[id]0~S[id]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element with name'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TagList.Strings = (
            'name')
          TokenTypes = 4096
          IgnoreCase = True
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      NameFmt = '%S-1 %S[name]0~S[name]-2'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = True
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Element'
      StyleName = 'Tag pair'
      ConditionList = <
        item
          TagList.Strings = (
            '>')
          TokenTypes = 2048
        end
        item
          CondType = tcSkip
          TokenTypes = 4294965247
        end
        item
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '<')
          TokenTypes = 2048
        end>
      IdentIndex = -1
      BlockOffset = -1
      BlockEnd = 'Tag end'
      DisplayInTree = True
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBoundTag
      DynSelectMin = True
      CancelNextRules = False
      DrawStaple = True
      CollapseFmt = '<%S-1 ...>'
      AutoCloseMode = acmCloseOpened
      AutoCloseText = '</%S-1>'
    end
    item
      DisplayName = 'Tag end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 2048
        end
        item
          TagList.Strings = (
            '</')
          TokenTypes = 2048
        end>
      SameIdent = True
      DisplayInTree = False
      HighlightPos = cpAny
      AutoCloseInternal = True
    end>
  CodeTemplates = <
    item
      Name = 'xml'
      Description = 'XML declaration'
      Code.Strings = (
        '<?xml version="1.0" encoding="UTF-8"?>|')
    end
    item
      Name = 'cdata'
      Description = 'CDATA section'
      Code.Strings = (
        '<![CDATA[|'
        ']]>')
    end
    item
      Name = 'comment'
      Description = 'comment'
      Code.Strings = (
        '<!-- | -->')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<!DOCTYPE note ['
    '  <!ENTITY who "Świat">'
    ']>'
    '<!-- Sample document -->'
    '<note id="n1" xmlns:x="urn:example">'
    '  <to>&who;</to>'
    '  <x:body lang=''pl''>Tekst &#x41;</x:body>'
    '  <empty/>'
    '  <![CDATA[ <not> & parsed ]]>'
    '</note>')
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
  Extentions = 'xml xsl xslt xsd svg rss atom xul wsdl plist'
  LexerName = 'Web::XML'
  Notes.Strings = (
    'State bit 1: inside a tag.')
  Charset = DEFAULT_CHARSET
end

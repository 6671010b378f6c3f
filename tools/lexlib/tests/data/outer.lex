object LexOuter: TLibSyntAnalyzer
  SubAnalyzers = <
    item
      DisplayName = 'Script'
      StartExpression = '<script[^>]*>'
      EndExpression = '</script>'
      SyntAnalyzer = LexInner
    end>
  Extentions = 'htm html'
  LexerName = 'Test::Outer'
end
